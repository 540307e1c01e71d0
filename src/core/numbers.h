#pragma once
// Numbers as the program reads, rounds and stores them.
#include <cmath>
#include <cstdint>
#include <limits>
#include <string_view>
#include <type_traits>

#include "core/errors.h"

namespace core {

// The longest leading decimal number of a text ("." as the decimal point in
// every locale, optional sign and exponent); 0 when the text begins with none.
// Leading blanks and tabs are passed over.
double Val(std::string_view text);

// Nearest whole number, halves to the even neighbour (12.5 -> 12, 13.5 -> 14).
inline double RoundHalfEven(double x)
{
    // The default rounding mode is to nearest, ties to even. rint rounds as
    // nearbyint does but the compiler inlines it: the fits round every blow.
    return std::rint(x);
}

// Whole number of type T from an integer value; raises the overflow error when
// it does not fit.
template <typename T, typename V>
T Checked(V value)
{
    static_assert(std::is_integral_v<T>);
    if constexpr (std::is_floating_point_v<V>) {
        if (!(value >= static_cast<double>(std::numeric_limits<T>::min()) &&
              value <= static_cast<double>(std::numeric_limits<T>::max())))
            Raise(errOverflow);
        return static_cast<T>(value);
    } else {
        using W = std::conditional_t<std::is_signed_v<V>, long long, unsigned long long>;
        if constexpr (std::is_signed_v<V>) {
            long long v = static_cast<W>(value);
            if (v < static_cast<long long>(std::numeric_limits<T>::min()) ||
                (v > 0 && static_cast<unsigned long long>(v) >
                              static_cast<unsigned long long>(std::numeric_limits<T>::max())))
                Raise(errOverflow);
        } else {
            unsigned long long v = static_cast<W>(value);
            if (v > static_cast<unsigned long long>(std::numeric_limits<T>::max())) Raise(errOverflow);
        }
        return static_cast<T>(value);
    }
}

// Conversion of a real number to a whole number of type T: rounded halves to
// even, overflow raised when out of range (NaN too).
template <typename T>
T Round(double x)
{
    return Checked<T>(RoundHalfEven(x));
}

inline int16_t CInt(double x) { return Round<int16_t>(x); }
inline int32_t CLng(double x) { return Round<int32_t>(x); }
inline uint8_t CByte(double x) { return Round<uint8_t>(x); }

// A 32-bit float result, as the program keeps alpha, beta and its averages.
// An infinite or NaN result of a finite computation is an overflow.
inline float CSng(double x)
{
    if (std::isnan(x)) Raise(errOverflow);
    if (std::isfinite(x) && std::fabs(x) > std::numeric_limits<float>::max()) Raise(errOverflow);
    return static_cast<float>(x);
}

// Division that raises "Division by zero" (0/0 too) instead of giving inf/NaN.
inline double Divide(double a, double b)
{
    if (b == 0.0) Raise(errDivisionByZero);
    return a / b;
}

// Integer division (\) and arithmetic that raise overflow on the result type.
template <typename T>
T IntDiv(T a, T b)
{
    if (b == 0) Raise(errDivisionByZero);
    return Checked<T>(static_cast<long long>(a) / static_cast<long long>(b));
}
template <typename T>
T Add(T a, T b)
{
    return Checked<T>(static_cast<long long>(a) + static_cast<long long>(b));
}
template <typename T>
T Sub(T a, T b)
{
    return Checked<T>(static_cast<long long>(a) - static_cast<long long>(b));
}
template <typename T>
T Mul(T a, T b)
{
    return Checked<T>(static_cast<long long>(a) * static_cast<long long>(b));
}

// Flags are 16-bit Booleans: true is -1.
using Flag = int16_t;
constexpr Flag kTrue = -1;
constexpr Flag kFalse = 0;
inline Flag ToFlag(bool b) { return b ? kTrue : kFalse; }

}  // namespace core
