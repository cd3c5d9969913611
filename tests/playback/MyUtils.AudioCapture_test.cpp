// The recording check's sound files: a written WAV file reads back with the
// peak and RMS level of its samples, files that are not 16-bit PCM WAV give
// nothing, and the default capture device records where there is one.
#include "MyUtils.AudioCapture.h"

#include <QFile>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

constexpr int32_t Rate = 22050;

// One second of a sine of amplitude AAmplitude (of full scale), 40 samples
// a period, so that its crests are samples.
std::vector<int16_t> Sine(double AAmplitude)
{
    std::vector<int16_t> samples(Rate);
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = static_cast<int16_t>(
            std::lround(AAmplitude * 32768 * std::sin(2 * std::numbers::pi * static_cast<double>(i) / 40)));
    return samples;
}

// The bytes of ASamples written as a WAV file at APath; empty when the
// file was not written.
QByteArray WrittenWave(const QString& APath, const std::vector<int16_t>& ASamples)
{
    QFile file(APath);
    return Wave_WriteMono16(APath, Rate, ASamples) && file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TEST(AudioCaptureTest, AWrittenWaveReadsBackWithItsPeakAndRms)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("TestRec.wav"));
    const QByteArray bytes = WrittenWave(path, Sine(0.5));
    EXPECT_EQ(bytes.size(), 44 + 2 * Rate);
    EXPECT_EQ(bytes.mid(0, 4), "RIFF");
    EXPECT_EQ(bytes.mid(36, 4), "data");
    float peak = 0;
    float rms = 0;
    ASSERT_TRUE(Wave_GetPeakAndRms(path, peak, rms));
    EXPECT_NEAR(peak, 0.5f, 5e-4f);
    EXPECT_NEAR(rms, 0.354f, 5e-4f);

    // Silence, and a file without samples.
    ASSERT_TRUE(Wave_WriteMono16(path, Rate, std::vector<int16_t>(100, 0)));
    ASSERT_TRUE(Wave_GetPeakAndRms(path, peak, rms));
    EXPECT_EQ(peak, 0);
    EXPECT_EQ(rms, 0);
    ASSERT_TRUE(Wave_WriteMono16(path, Rate, {}));
    ASSERT_TRUE(Wave_GetPeakAndRms(path, peak, rms));
    EXPECT_EQ(rms, 0);
}

TEST(AudioCaptureTest, WhatIsNoSixteenBitWaveGivesNothing)
{
    QTemporaryDir dir;
    const QByteArray bytes = WrittenWave(dir.filePath(QStringLiteral("good.wav")), Sine(0.25));
    ASSERT_FALSE(bytes.isEmpty());
    QByteArray eightBit = bytes;
    eightBit[34] = 8;
    QByteArray shortData = bytes.left(44 + 10);  // the data chunk says more than there is
    struct TCase {
        const char* Name;
        QByteArray Bytes;
        bool bRead;
        float Peak;
    };
    const TCase cases[] = {
        {"no file", QByteArray(), false, 0},
        {"not RIFF", QByteArray("RIFX") + bytes.mid(4), false, 0},
        {"8-bit samples", eightBit, false, 0},
        {"no data chunk", bytes.left(36), false, 0},
        {"cut short", shortData, true, 0.25f * std::sin(2 * std::numbers::pi_v<float> * 4 / 40)},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        const QString path = dir.filePath(QString::fromUtf8(c.Name));
        if (!c.Bytes.isEmpty()) {
            QFile out(path);
            ASSERT_TRUE(out.open(QIODevice::WriteOnly));
            out.write(c.Bytes);
        }
        float peak = -1;
        float rms = -1;
        EXPECT_EQ(Wave_GetPeakAndRms(path, peak, rms), c.bRead);
        EXPECT_NEAR(peak, c.Peak, 1e-3f);
    }
}

TEST(AudioCaptureTest, TheDefaultCaptureDeviceRecordsWhereThereIsOne)
{
    TQkAudioCapture capture;
    EXPECT_FALSE(capture.Stop()) << "nothing open";
    if (!capture.Start(Rate)) {
        EXPECT_FALSE(capture.IsRecording());
        GTEST_SKIP() << "no capture device";
    }
    EXPECT_TRUE(capture.IsRecording());
    for (int i = 0; i < 20; ++i) {
        QThread::msleep(10);
        capture.Poll();
    }
    EXPECT_TRUE(capture.Stop());
    EXPECT_FALSE(capture.IsRecording());
    // About 0.2 s of samples (the device may start late).
    EXPECT_GT(capture.GetSamples().size(), static_cast<size_t>(Rate / 20));
}

} // namespace
