#include "platform/sound/audio_output.h"

#include <QAudioSink>
#include <QMediaDevices>
#include <QMetaObject>
#include <QThread>
#include <QTimer>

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
// milliseconds.
class SinkOutput : public AudioOutput {
public:
    explicit SinkOutput(const QAudioDevice& device) : device_(device), format_(ChooseFormat(device))
    {
        thread_.setObjectName("tanvo-audio");
        context_.moveToThread(&thread_);
    }

    ~SinkOutput() override
    {
        if (thread_.isRunning()) {
            QMetaObject::invokeMethod(&context_, [this] { Stop(); }, Qt::BlockingQueuedConnection);
            thread_.quit();
            thread_.wait();
        }
    }

    QAudioFormat Format() const override { return format_; }

    bool Start(QIODevice* source) override
    {
        if (started_) return true;
        thread_.start();
        QMetaObject::invokeMethod(
            &context_, [&] { started_ = StartInThread(source); }, Qt::BlockingQueuedConnection);
        return started_;
    }

private:
    bool StartInThread(QIODevice* source)
    {
        sink_ = new QAudioSink(device_, format_);
        sink_->setBufferSize(format_.bytesForDuration(kOutputBufferMs * 1000));
        sinkInput_ = sink_->start();
        if (!sinkInput_ || sink_->error() != QAudio::NoError || sink_->state() == QAudio::StoppedState) {
            Stop();
            return false;
        }
        source_ = source;
        pump_ = new QTimer;
        pump_->setTimerType(Qt::PreciseTimer);
        QObject::connect(pump_, &QTimer::timeout, [this] { Pump(); });
        Pump();
        pump_->start(kPumpMs);
        return true;
    }

    void Pump()
    {
        const int frameBytes = format_.bytesPerFrame();
        qsizetype free = sink_->bytesFree();
        free -= free % frameBytes;
        if (free <= 0) return;
        buffer_.resize(free);
        const qint64 n = source_->read(buffer_.data(), free);
        if (n > 0) sinkInput_->write(buffer_.constData(), n);
    }

    void Stop()
    {
        delete pump_;
        pump_ = nullptr;
        if (sink_) sink_->stop();
        delete sink_;
        sink_ = nullptr;
        sinkInput_ = nullptr;
    }

    static constexpr int kPumpMs = 5;

    QAudioDevice device_;
    QAudioFormat format_;
    QThread thread_;
    QObject context_;  // lives in thread_: runs the sink's calls there
    bool started_ = false;
    // Used only in thread_:
    QAudioSink* sink_ = nullptr;
    QIODevice* sinkInput_ = nullptr;
    QIODevice* source_ = nullptr;
    QTimer* pump_ = nullptr;
    QByteArray buffer_;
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
