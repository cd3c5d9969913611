// The advanced play and recording options: an unchanged OK gives the
// record back field for field, the recording group is shown but not
// editable, the defaults and the FFmpeg test.

#include "DialogTestSupport.h"
#include "Nvx4.Basic.RawImage.h"
#include "TempProgramFolder.h"
#include "frmEditPlayAdvancedOptions.h"

#include <QDir>
#include <QSpinBox>

namespace {

using PlayAdvancedOptionsTest = TDialogTest;

// Runs the advanced options dialog on a record and checks what comes back. Each test prepares a
// record, queues a step that reads or changes controls, and then calls the blocking show function.
// Whole records are compared through their binary images, so a lost field shows up without the
// test having to name it. The last test opens message boxes from inside the running dialog and
// reads their texts from the runner's log.
const QString FormName = QStringLiteral("TFormEditPlayAdvancedOptions");

// The options file's image with AOptions as its advanced play settings:
// equal images, equal records field for field.
QByteArray ImageOf(const TrecApplicationOptions_PlayAdvancedOptions& AOptions)
{
    // The other settings are those of a new record in each image, so a difference between two
    // images comes from the advanced play options.
    TrecNvx4ApplicationOptions all;
    all.Play.AdvancedOptions = AOptions;
    return RawImage_FromRecord(all);
}

TEST_F(PlayAdvancedOptionsTest, AnUnchangedOKGivesTheRecordBackAndCancelKeepsIt)
{
    TrecApplicationOptions_PlayAdvancedOptions options;
    options.SetToDefault();
    // Values are set in all three groups, so a control that fails to hand its field back changes
    // the image.
    options.DirectMusic.ReverbType = 4;
    options.DirectMusic.VolumeAdjustType = 1;
    options.DirectMusic.LatencyType = 2;
    options.Indicator.Color = 0x40123456u; // alpha 64, a colour of no list item
    options.Indicator.Shape = pisCircle;
    options.Indicator.WidthType = piwtNarrow;
    options.aRecord.FPS = 12;
    options.aRecord.RecordScreenQuality = 3;
    options.aRecord.VideoCodecIndex = 2; // no codec list: kept
    options.aRecord.WaterMarkTextForMp4 = QStringLiteral("水印");
    options.aRecord.Mp4CoverText_Title = QStringLiteral("标题");
    options.aRecord.ScreenAreaRangeForRecording = sarrMainWindow;
    // Taken before the dialog runs, as the reference for both the OK and the Esc round.
    const QByteArray image = ImageOf(options);

    TrecApplicationOptions_PlayAdvancedOptions edited = options;
    Runner.Then(FormName, [](QDialog& d) {
        // The disabled group still holds values such as FPS 12 and the cover title, and they must
        // survive OK although nobody can edit them.
        EXPECT_FALSE(Child<QGroupBox>(d, "gbRecord")->isEnabled());
        // The alpha is the top byte of the colour: 0x40 is 64.
        EXPECT_EQ(Child<QSpinBox>(d, "speIndicatorAlpha")->value(), 64);
        EXPECT_EQ(Child<QComboBox>(d, "cbbReverbType")->currentText(), QStringLiteral("很大"));
    });
    EXPECT_TRUE(ShowFormEditPlayAdvancedOptions(edited));
    EXPECT_EQ(ImageOf(edited), image);

    // Two kinds of change are made, a single control and a full reset, and Esc must drop both.
    Runner.Then(FormName, [](QDialog& d) {
        Child<QComboBox>(d, "cbbIndicatorShape")->setCurrentIndex(0);
        ButtonByCaption(d, QStringLiteral("恢复缺省"))->click();
    }, TModalEnd::Esc);
    EXPECT_FALSE(ShowFormEditPlayAdvancedOptions(edited));
    EXPECT_EQ(ImageOf(edited), image);
}

TEST_F(PlayAdvancedOptionsTest, TheDefaultsAndTheEngineChoicesAreReadBack)
{
    TrecApplicationOptions_PlayAdvancedOptions options;
    options.SetToDefault();
    // Gives the restore button something to replace: this must come back as the default reverb
    // type, not as 0.
    options.DirectMusic.ReverbType = 0;
    Runner.Then(FormName, [](QDialog& d) {
        // The reset comes first because it would overwrite the two edits that follow. The result
        // is the defaults plus latency 1 and alpha 200.
        ButtonByCaption(d, QStringLiteral("恢复缺省"))->click();
        Child<QComboBox>(d, "cbbLatencyType")->setCurrentIndex(1);
        Child<QSpinBox>(d, "speIndicatorAlpha")->setValue(200);
    });
    EXPECT_TRUE(ShowFormEditPlayAdvancedOptions(options));
    TrecApplicationOptions_PlayAdvancedOptions defaults;
    defaults.SetToDefault();
    EXPECT_EQ(options.DirectMusic.ReverbType, defaults.DirectMusic.ReverbType);
    EXPECT_EQ(options.DirectMusic.LatencyType, 1);
    // The spin box replaces the top byte alone; the lower 24 bits must still be the default
    // colour.
    EXPECT_EQ(options.Indicator.Color >> 24, 200u);
    EXPECT_EQ(options.Indicator.Color & 0xFFFFFFu, defaults.Indicator.Color & 0xFFFFFFu);
}

TEST_F(PlayAdvancedOptionsTest, TheFFmpegTestSaysWhereItFoundTheProgramOrThatItDidNot)
{
    TTempProgramFolder folder;
    ASSERT_TRUE(folder.IsValid());
    // The program folder already ends in a slash, so names are appended directly.
    const QString tools = GetProgramFolder() + QStringLiteral("tools/");
    // The folder has to exist before the file can be written into it.
    ASSERT_TRUE(QDir().mkpath(tools));
    ASSERT_TRUE(folder.WriteFile(QStringLiteral("tools/ffmpeg"), QByteArray("#!/bin/sh\n")));
    TrecApplicationOptions_PlayAdvancedOptions options;
    options.SetToDefault();
    Runner.Then(FormName, [&](QDialog& d) {
        auto* path = Child<QLineEdit>(d, "ledFFmpegPath");
        // Found: the edit takes the program's folder; not found: the edit stays.
        const struct {
            QString Typed;
            QString Shown;
        } rows[] = {{tools + QStringLiteral("ffmpeg"), tools},
                    {GetProgramFolder() + QStringLiteral("none"), GetProgramFolder() + QStringLiteral("none")}};
        for (const auto& row : rows) {
            path->setText(row.Typed);
            // Queued inside the running step and before the click, because the click opens the
            // message box at once and does not return until it is closed.
            Runner.Then(QStringLiteral("MessageBox"), nullptr);
            ButtonByCaption(d, QStringLiteral("测试"))->click();
            EXPECT_EQ(path->text(), row.Shown);
        }
    }, TModalEnd::Esc);
    EXPECT_FALSE(ShowFormEditPlayAdvancedOptions(options));
    // One entry for the form and one for each message box. The check also guards the two indexes
    // below.
    ASSERT_EQ(Runner.Log.size(), 3);
    // The message names the program itself, while the edit was cut back to its folder.
    EXPECT_TRUE(Runner.Log[1].endsWith(QStringLiteral("| 测试成功！找到了:\r\n") + tools + QStringLiteral("ffmpeg")))
        << Runner.Log[1].toStdString();
    // A path that is not found is reported as a folder: "none" was typed and the message ends in
    // "none/", although the edit keeps the typed text.
    EXPECT_TRUE(Runner.Log[2].endsWith(QStringLiteral("| 测试失败！没有找到:\r\n") + GetProgramFolder() + QStringLiteral("none/")))
        << Runner.Log[2].toStdString();
}

} // namespace
