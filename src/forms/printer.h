#pragma once
// The printer: the same drawing operations as a picture box, page by page.
#include <string>
#include <vector>

#include "forms/picture_box.h"

namespace forms {

class Printer : public DrawingSurface {
public:
    using DrawingSurface::DrawingSurface;
    virtual std::string DeviceName() const = 0;
    virtual void NewPage() = 0;
    virtual void EndDoc() = 0;
};

}  // namespace forms
