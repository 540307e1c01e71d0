#include "platform/sound/audio_output.h"

#include <QAudioSink>
#include <QMediaDevices>
#include <QThread>
#include <QTimer>
#include <functional>
#include <future>
#include <mutex>

#include "platform/realtime.h"

namespace tanvo::platform {

namespace {

bool Mixable(QAudioFormat::SampleFormat f)
{
    return f == QAudioFormat::Int16 || f == QAudioFormat::Int32 || f == QAudioFormat::Float;
}

// The device's own format where the mixer can write it, else plain 16-bit
// stereo at a common rate.
QAudioFormat ChooseFormat(const QAudioDevice& device)
{
    const QAudioFormat preferred = device.preferredFormat();
    QAudioFormat f;
    f.setSampleRate(preferred.sampleRate() >= 8000 && preferred.sampleRate() <= 192000 ? preferred.sampleRate() : 48000);
    f.setChannelCount(preferred.channelCount() >= 1 ? preferred.channelCount() : 2);
    f.setSampleFormat(Mixable(preferred.sampleFormat()) ? preferred.sampleFormat() : QAudioFormat::Int16);
    if (device.isFormatSupported(f)) return f;
    for (int rate : {48000, 44100}) {
        QAudioFormat plain;
        plain.setSampleRate(rate);
        plain.setChannelCount(2);
        plain.setSampleFormat(QAudioFormat::Int16);
        if (device.isFormatSupported(plain)) return plain;
    }
    return f;
}

// The sink runs in a thread of its own: the window's thread is often busy
// (redrawing, or waiting on the clock without yielding while rows are played
// back) and must not hold up the sound.
//
// Qt's pull mode is not used: it refills only in whole 20 ms periods on a
// 20 ms timer, which needs a long buffer, and on PulseAudio it stalls for
// good when the server's pre-buffer is not a whole number of periods. A pump
// in the sink's thread instead tops the buffer up from the source every few
// milliseconds, and at once when a voice starts, so that a bell waits only
// for the sound already queued ahead of it.
class SinkThread : public QThread {
public:
    SinkThread(const QAudioDevice& device, const QAudioFormat& format, QIODevice* source)
        : device_(device), format_(format), source_(source)
    {
        setObjectName("tanvo-audio");
    }

    // Whether the sink started; waits until the thread knows.
    bool Started() { return started_.get_future().get(); }

    // Runs the pump in the sink's thread as soon as it can.
    void Wake()
    {
        std::lock_guard lock(wakeMutex_);
        if (waker_) QMetaObject::invokeMethod(waker_, pumpNow_, Qt::QueuedConnection);
    }

protected:
    void run() override
    {
        // With a short buffer a pump held up by busy cores is heard as a
        // break in the sound.
        RequestRealTimePriority(kSoundPumpPriority);
        QAudioSink sink(device_, format_);
        sink.setBufferSize(format_.bytesForDuration(kOutputBufferMs * 1000));
        QIODevice* input = sink.start();
        if (!input || sink.error() != QAudio::NoError || sink.state() == QAudio::StoppedState) {
            started_.set_value(false);
            return;
        }
        const int frameBytes = format_.bytesPerFrame();
        QByteArray buffer;
        auto pump = [&] {
            qsizetype free = sink.bytesFree();
            free -= free % frameBytes;
            if (free <= 0) return;
            buffer.resize(free);
            const qint64 n = source_->read(buffer.data(), free);
            if (n > 0) input->write(buffer.constData(), n);
        };
        QTimer timer;
        timer.setTimerType(Qt::PreciseTimer);
        QObject::connect(&timer, &QTimer::timeout, pump);
        pump();
        timer.start(kPumpMs);
        {
            std::lock_guard lock(wakeMutex_);
            waker_ = &timer;
            pumpNow_ = pump;
        }
        started_.set_value(true);
        exec();
        {
            std::lock_guard lock(wakeMutex_);
            waker_ = nullptr;
        }
        timer.stop();
        sink.stop();
    }

private:
    static constexpr int kPumpMs = 5;

    const QAudioDevice device_;
    const QAudioFormat format_;
    QIODevice* const source_;
    std::promise<bool> started_;
    std::mutex wakeMutex_;
    // Guarded by wakeMutex_: what a wake runs in the sink's thread, while it runs.
    QObject* waker_ = nullptr;
    std::function<void()> pumpNow_;
};

class SinkOutput : public AudioOutput {
public:
    explicit SinkOutput(const QAudioDevice& device) : device_(device), format_(ChooseFormat(device)) {}

    ~SinkOutput() override
    {
        if (thread_) {
            thread_->quit();
            thread_->wait();
        }
    }

    QAudioFormat Format() const override { return format_; }

    void Wake() override
    {
        if (thread_) thread_->Wake();
    }

    bool Start(QIODevice* source) override
    {
        if (thread_) return true;
        auto thread = std::make_unique<SinkThread>(device_, format_, source);
        thread->start();
        if (!thread->Started()) {
            thread->wait();
            return false;
        }
        thread_ = std::move(thread);
        return true;
    }

private:
    QAudioDevice device_;
    QAudioFormat format_;
    std::unique_ptr<SinkThread> thread_;
};

}  // namespace

std::unique_ptr<AudioOutput> OpenAudioOutput(const QAudioDevice& device)
{
    if (device.isNull()) return nullptr;
    return std::make_unique<SinkOutput>(device);
}

std::unique_ptr<AudioOutput> OpenDefaultAudioOutput()
{
    if (QMediaDevices::audioOutputs().isEmpty()) return nullptr;
    return OpenAudioOutput(QMediaDevices::defaultAudioOutput());
}

}  // namespace tanvo::platform
