/*
 * Checks the application options record from its byte layout up to the code that uses its values.
 * A record becomes a 17980-byte image through RawImage_FromRecord, SaveToFile and LoadFromFile
 * carry it through the program folder, and CheckError decides whether a loaded record may stay.
 * ApplicationOptions_LoadAtStartup then hands values on to the global references and switches.
 * Image comparison is the main tool, because it covers the whole record at once. The program
 * folder, the global options, the references, the option readers and the music font are shared by
 * the process, so scope objects or closing lines put them back for the next test.
 */
#include "Nvx4.Basic.AppOptions.h"

#include "MyUtils.GDIPlus.Common.h"
#include "MyUtils.GDIPlus.Path.h"
#include "MyUtils.Windows.h"
#include "Nvx4.Basic.Folders.h"
#include "Nvx4.Basic.MusicFont.h"
#include "Nvx4.Basic.RawImage.h"
#include "OptionReadersScope.h"
#include "TempProgramFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QRandomGenerator>
#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>

namespace {

// Lowers the largest file size this process may write, as a full disk
// would: a write past it fails. Root ignores folder permissions, not this.
class TFileSizeLimit {
public:
    // Only the soft limit is lowered. The hard limit keeps its saved value, because a process
    // without privileges could not raise it again in the destructor. SIGXFSZ has to be ignored
    // before the limit applies: its default action ends the process, while an ignored signal lets
    // the write return an error that SaveToFile can report.
    explicit TFileSizeLimit(rlim_t ABytes)
    {
        getrlimit(RLIMIT_FSIZE, &FSaved);
        FSavedHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = FSaved;
        limit.rlim_cur = ABytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    // Undoes the constructor in the order that matters: the old limit returns first, so no write
    // can raise SIGXFSZ after the old handler is back.
    ~TFileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &FSaved);
        std::signal(SIGXFSZ, FSavedHandler);
    }

private:
    rlimit FSaved{};
    void (*FSavedHandler)(int) = nullptr;
};

// A file that cannot be opened gives the same empty array as an empty file, so a caller that needs
// to tell them apart must check the size or existence itself.
QByteArray ReadAll(const QString& AFileName)
{
    QFile f(AFileName);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Two bytes per UTF-16 unit in the byte order of the host, without a terminator. Tests that expect
// the terminator append two zero bytes themselves. QByteArray copies the data, so the result does
// not depend on AText staying alive.
QByteArray Utf16(const QString& AText)
{
    return QByteArray(reinterpret_cast<const char*>(AText.utf16()), AText.size() * 2);
}

// Puts the lowest byte first whatever the host's byte order is: 0x60FF0000 becomes 00 00 FF 60.
// Floats are checked through the same function by passing their bit pattern.
QByteArray Int32Bytes(uint32_t AValue)
{
    const char b[4] = {char(AValue & 0xFF), char((AValue >> 8) & 0xFF), char((AValue >> 16) & 0xFF),
                       char(AValue >> 24)};
    return QByteArray(b, 4);
}

// The default paths inside the record start with the program folder, so the image depends on the
// folder set at the time of the call. Compare two images only when both were made under the same
// folder.
QByteArray DefaultImage()
{
    TrecNvx4ApplicationOptions defaults;
    return RawImage_FromRecord(defaults);
}

QString GoldenFileName() { return QStringLiteral(TONLET_TEST_DATA_DIR "/NvxOptions.defaults.cfg"); }

// The byte image of the default options is fixed: a change of a default, an
// offset or a padding byte shows here. The program folder is "/opt/tonlet/",
// no video-codec provider is installed and the offscreen screen of the tests
// gives the 100 % start-up view.
//
// To accept a deliberate change of the defaults, regenerate the fixture by
// running this one test with TONLET_UPDATE_GOLDEN=1 set in the environment
// (./build/tests/tests_foundation --gtest_filter=AppOptionsImageTest.*), look
// at what changed with "cmp -l", and commit tests/data/NvxOptions.defaults.cfg
// together with the change.
TEST(AppOptionsImageTest, DefaultsMatchTheGoldenImage)
{
    // Has to be in place before DefaultImage runs, since the folder's text is part of the compared
    // bytes.
    TFixedProgramFolder folder(QStringLiteral("/opt/tonlet"));
    const QByteArray image = DefaultImage();
    ASSERT_EQ(image.size(), 17980);
    if (qEnvironmentVariableIsSet("TONLET_UPDATE_GOLDEN")) {
        QDir().mkpath(QFileInfo(GoldenFileName()).path());
        QFile f(GoldenFileName());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(image);
        // GTEST_SKIP leaves the test here, so a run that rewrites the fixture is reported as
        // skipped and never as a successful comparison.
        GTEST_SKIP() << "golden image written to " << GoldenFileName().toStdString();
    }
    const QByteArray golden = ReadAll(GoldenFileName());
    // ReadAll answers an empty array for a missing fixture, so this check turns that case into a
    // clear message. It also keeps golden[i] in range in the loop below.
    ASSERT_EQ(golden.size(), 17980) << "missing fixture " << GoldenFileName().toStdString();
    // Comparing byte by byte with an ASSERT stops at the first difference and names its offset,
    // which leads to the field. One comparison of the two arrays would not give that offset.
    for (int i = 0; i < image.size(); ++i)
        ASSERT_EQ(image[i], golden[i]) << "first difference at offset " << i;
}

// Independent of the fixture: fields at the offsets of the layout and zero
// padding, so that a regenerated fixture cannot hide a layout fault.
TEST(AppOptionsImageTest, FieldsLieAtTheirOffsets)
{
    TFixedProgramFolder folder(QStringLiteral("/opt/tonlet"));
    const QByteArray image = DefaultImage();
    // The length is passed explicitly because the literal holds zero bytes, at which a plain C
    // string would end.
    EXPECT_EQ(image.mid(0, 8), QByteArray("\x01\x00\x01\x01\x00\x01\x01\x00", 8));
    EXPECT_EQ(image.mid(8, 12), Int32Bytes(2) + Int32Bytes(2) + Int32Bytes(0));
    EXPECT_EQ(image.mid(24, 4), Int32Bytes(0x60FF0000));
    EXPECT_EQ(image.mid(28 + 4, 4), Int32Bytes(5));
    const QByteArray intro = ShortString_ToBytes(QStringLiteral("Tonlet动态乐谱"));
    // A short string is stored as one length byte followed by its encoded bytes.
    // ShortString_ToBytes returns the text without that length byte, so the test puts it in front.
    EXPECT_EQ(image.mid(28 + 269, 1 + intro.size()), char(intro.size()) + intro);
    // Seven UTF-16 units take 14 bytes, and the two zero bytes that follow make 16. The byte
    // before this text, 28 + 773, is padding that brings it to an even offset.
    EXPECT_EQ(image.mid(28 + 774, 16), Utf16(QStringLiteral("NVX动态乐谱")) + QByteArray(2, 0));
    EXPECT_EQ(image.mid(28 + 1376, 4), Int32Bytes(0x30808080));
    EXPECT_EQ(image.mid(1660 + 64 + 4, 1), QByteArray("\x01", 1)); // rtMiddle
    EXPECT_EQ(image.mid(1660 + 64 + 8, 4), Int32Bytes(0x42900000)); // 72.0
    EXPECT_EQ(image.mid(1660 + 84, 4), Int32Bytes(0x3F800000));     // 1.0
    EXPECT_EQ(image.mid(2362, 12), Utf16(QStringLiteral("女高\r\n女低")));
    EXPECT_EQ(image.mid(12428, 8), Int32Bytes(0xFFFFFFFF) + Int32Bytes(0xFF000000));
    // The length byte is 4 for two characters, so the encoding spends two bytes on each of them.
    // With the length byte and two unused zero bytes, that gives the 7 bytes compared.
    EXPECT_EQ(image.mid(12428 + 21, 7), QByteArray("\x04") + ShortString_ToBytes(QStringLiteral("背景")) + QByteArray(2, 0));
    EXPECT_EQ(image.mid(12428 + 484, 4), Int32Bytes(0xFFE0FFFF));
    // Looks into the last of four colour groups of 60 bytes each. 3 * 60 skips three groups and 4
    // * 13 skips thirteen colours, which leaves the fourteenth colour and four one-byte flags: 52
    // + 4 + 4 = 60. The four groups end at 484 + 240 = 724, where the background-picture part
    // begins.
    EXPECT_EQ(image.mid(12428 + 484 + 3 * 60 + 4 * 13, 8), Int32Bytes(0xFF008000) + QByteArray("\x01\x01\x01\x01"));
    EXPECT_EQ(image.mid(12428 + 724 + 604, 1), QByteArray("\x09", 1)); // bbdtStretch
    EXPECT_EQ(image.mid(12428 + 724 + 636, 4), Int32Bytes(0x00FFFFFF));
    EXPECT_EQ(image.mid(12428 + 724 + 2, 26 * 2), Utf16(QStringLiteral("/opt/tonlet/image/BG01.png")));
    EXPECT_EQ(image.mid(12428 + 2576 + 604, 1), QByteArray("\x02", 1)); // ssdpRightBottom
    EXPECT_EQ(image[15616 + ofhtAfterExtractPart], char(ohosmForce));
    EXPECT_EQ(image[15616 + ofhtOnlineOCR], char(ohosmAlways));
    EXPECT_EQ(image.mid(15660, 4), Int32Bytes(1));
    const QByteArray docs = QByteArray("/opt/tonlet/userdoc/nvxabc/");
    EXPECT_EQ(image.mid(15664, 1 + docs.size()), char(docs.size()) + docs);
    // Each path field takes 251 bytes, a length byte and room for 250. Five fields are skipped and
    // the + 1 passes the length byte of the sixth, so the 27 bytes compared are text only.
    EXPECT_EQ(image.mid(15664 + 251 * 5 + 1, 27), QByteArray("/opt/tonlet/userdoc/mp3mp4/"));
    EXPECT_EQ(image[17172 + 160], char(65));
    // These gaps align the field behind them: 22 and 23 lead to the 4-byte value at 24, and 15658
    // and 15659 to the one at 15660. The last three bytes round the record up to 17980, a multiple
    // of 4. A nonzero byte here would make images of equal records differ.
    for (int pad : {22, 23, 28 + 773, 28 + 1631, 1661, 1662, 1663, 1660 + 97, 2361, 12428 + 483, 15658, 15659, 17171,
                    17977, 17978, 17979})
        EXPECT_EQ(image[pad], 0) << "padding at " << pad;
}

// A changed value in every part of the record survives a save and a load.
TEST(AppOptionsFileTest, ChangedOptionsReadBackExactly)
{
    TTempProgramFolder folder;
    ASSERT_TRUE(folder.IsValid());
    TrecNvx4ApplicationOptions options;
    options.Play.bUseDirectMusic = false;
    options.Play.AdvancedOptions.Indicator.Shape = pisCircle;
    options.Play.AdvancedOptions.aRecord.Mp4CoverText_Title = QStringLiteral("我的歌");
    options.Play.AdvancedOptions.aRecord.Path_FFmpeg = QString(300, u'é'); // cut to 250 bytes
    options.General.LastWindowsState.LastStatus_MainForm.Pos = QPoint(-20, 35);
    options.General.LastWindowsState.LastStatus_MainForm.Size = QSize(1280, 900);
    options.General.ViewScaleLevelWhenStartup = vslPercent500;
    options.General.KeyDefine.bNoteKeysHaveFourOctave = true;
    options.General.GapForTitleBlock = 2.5f;
    options.General.DefaultParamsForExportImage.ResInfo.Initialize(rtCustom, 300);
    options.General.DefaultTemplate = QString(400, u'模'); // cut to 300
    options.System.DefaultBraceStyle = absHuaKuoHao3_Hide;
    options.System.PartNameList = QStringLiteral("高\r\n低\r\n");
    options.System.Voices[15] = 73;
    // The group index is set first because the colour and flag setters below work on the group
    // chosen at that moment. Set later, it would leave the changes in another group and the colour
    // read back at the end would not match.
    options.Page.Color.HighlightedMode_SetGroupIndex(3);
    options.Page.Color.HighlightedMode_SetColor(setText, 0x12345678);
    options.Page.Color.HighlightedMode_SetXiFen_Part(false);
    options.Page.BkImage.BkGndImageDrawPos.AType = bbdtAny;
    options.Page.BkImage.BkGndImageDrawPos.AnyPos_Scale = {0.5f, 2.0f};
    options.Page.WaterMark.SetText(QStringLiteral("水印"));
    options.Page.HeadAndFoot.bEnable = true;
    options.Page.SignMarker.DrawPos = ssdpLefTop;
    options.Page.SignMarker.Scale = 0.75f;
    options.OperationHintShowModeArray[ofhtBigDoc] = ohosmNever;
    options.ImeModeWhenStartup.Value = 7;
    options.FileLocationInfo.Path_Pdf = QStringLiteral("/家/pdf/");
    options.FileLocationInfo.bExportFileUseSamePathWithNvxabc = true;
    options.MakeBufferOptions.Metronome.SetToJazzType(5);
    options.MakeBufferOptions.Drums.CustomDrumCharItems.FromText(QStringLiteral("咚=36\r\n嚓=49+57"));
    options.bUseGDIWhenCreateTextPath = true;
    ASSERT_TRUE(options.SaveToFile());
    // The size stays the same however long the texts are, because each text has a fixed field. The
    // load relies on this when it tells a usable file from a foreign one.
    EXPECT_EQ(QFileInfo(folder.FilePath(ApplicationOptionsFileName)).size(), 17980);

    TrecNvx4ApplicationOptions back;
    back.LoadFromFile();
    // Compares images and not the assigned values, since over-long texts are cut on the way into
    // the image. Both sides are cut alike.
    EXPECT_EQ(RawImage_FromRecord(back), RawImage_FromRecord(options));
    EXPECT_NE(RawImage_FromRecord(back), DefaultImage());
    EXPECT_EQ(back.General.LastWindowsState.LastStatus_MainForm.Pos, QPoint(-20, 35));
    // These field checks do not go through the image. A field that RawImage_FromRecord left out
    // would look equal in both images, but it would fail here if it were among those listed.
    EXPECT_EQ(back.General.DefaultTemplate, QString(300, u'模'));
    // 300 characters were stored and the field holds 250 bytes. At two bytes for each é, 125 whole
    // characters remain.
    EXPECT_EQ(back.Play.AdvancedOptions.aRecord.Path_FFmpeg, QString(125, u'é'));
    EXPECT_EQ(back.Page.Color.HighlightedMode_GetColor(setText), 0x12345678u);
    EXPECT_EQ(back.FileLocationInfo.Path_Pdf, QStringLiteral("/家/pdf/"));
    // The items were entered as numbers but are written out as instrument names, so 36 comes back
    // as 大鼓. ToText also ends the last line with a line break that the input did not have.
    EXPECT_EQ(back.MakeBufferOptions.Drums.CustomDrumCharItems.ToText(), QStringLiteral("咚=大鼓\r\n嚓=中高音通鼓+牛玲\r\n"));
    EXPECT_TRUE(back.bUseGDIWhenCreateTextPath);
}

// A file of another size is not read, but it is the user's: it is kept as
// "NvxOptions.cfg.bad" before any save could overwrite it, and the user is told.
TEST(AppOptionsFileTest, FilesOfAnotherSizeAreKeptAsBadAndTheUserIsTold)
{
    TTempProgramFolder folder;
    ASSERT_TRUE(folder.IsValid());
    QStringList messages;
    // The handler collects the texts so that no message box waits for an answer during the run. It
    // refers to the local list, so the handler it replaced is kept and set again once the messages
    // have been checked.
    const auto savedHandler = TQkMyUtilsWindows::SetMessageBoxHandler(
        [&messages](TMessageBoxKind, const QString&, const QString& AText) {
            messages.append(AText);
            return true;
        });
    const QByteArray defaults = DefaultImage();
    const QString fileName = folder.FilePath(ApplicationOptionsFileName);
    const QString badFileName = fileName + ".bad";
    // One byte too few and one too many show that the size must match exactly. From the second
    // size on, a .bad file from the round before already exists, so the comparison with bytes also
    // shows that the newer file replaces it.
    for (int size : {0, 17979, 17981, 40000}) {
        SCOPED_TRACE(size);
        messages.clear();
        QByteArray bytes = defaults;
        bytes[1660 + 92] = 0x40; // a title-block gap that would show if read
        // Comes after the byte is set, because for size 0 the index would lie outside the array.
        // Growing fills the new bytes with 0x11; shrinking just cuts.
        bytes.resize(size, '\x11');
        ASSERT_TRUE(folder.WriteFile(ApplicationOptionsFileName, bytes));
        TrecNvx4ApplicationOptions options;
        // A value that is neither the default nor in the file. If the load left the record
        // untouched, the image comparison below would find the 9.
        options.General.GapForTitleBlock = 9;
        options.LoadFromFile();
        EXPECT_EQ(RawImage_FromRecord(options), defaults);
        EXPECT_FALSE(QFileInfo::exists(fileName));
        EXPECT_EQ(ReadAll(badFileName), bytes);
        // An ASSERT, because messages[0] below would be out of range on an empty list. Exactly one
        // message is expected for each file.
        ASSERT_EQ(messages.size(), 1);
        EXPECT_TRUE(messages[0].contains(badFileName));
        // The next save writes the defaults beside the kept file.
        ASSERT_TRUE(options.SaveToFile());
        EXPECT_EQ(ReadAll(badFileName), bytes);
    }
    // A missing file is no error: nothing is said, nothing is renamed.
    messages.clear();
    QFile::remove(fileName);
    QFile::remove(badFileName);
    TrecNvx4ApplicationOptions options;
    options.LoadFromFile();
    EXPECT_TRUE(messages.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(badFileName));
    TQkMyUtilsWindows::SetMessageBoxHandler(savedHandler);
}

// Bytes that no save wrote: the load keeps every enumeration in range and
// every text within its length, and what it read saves and loads stably.
TEST(AppOptionsFileTest, ForeignBytesLoadWithoutHarm)
{
    TTempProgramFolder folder;
    ASSERT_TRUE(folder.IsValid());
    // The fixed seed gives the same bytes on each run, so a failing round can be repeated.
    QRandomGenerator random(20240601);
    for (int round = 0; round < 20; ++round) {
        // The size is the valid one on purpose. Any other size would be set aside before a single
        // field was read, and the range checks below would see defaults.
        QByteArray bytes(17980, '\0');
        for (char& b : bytes)
            b = static_cast<char>(random.bounded(256));
        // The extreme case gets a round of its own: each length byte claims 255, more than the 250
        // a path may hold, and enumeration bytes lie far beyond their last value.
        if (round == 0)
            bytes.fill('\xFF');
        ASSERT_TRUE(folder.WriteFile(ApplicationOptionsFileName, bytes));
        TrecNvx4ApplicationOptions options;
        options.LoadFromFile();
        EXPECT_LT(options.General.ViewScaleLevelWhenStartup, ViewScaleLevelCount);
        EXPECT_LT(options.System.DefaultBraceStyle, AttachBraceStyleCount);
        EXPECT_LE(options.Page.BkImage.BkGndImageDrawPos.AType, bbdtAny);
        EXPECT_LE(options.OperationHintShowModeArray[0], ohosmForce);
        EXPECT_LE(options.System.PartNameList.size(), 5000);
        EXPECT_LE(options.Page.HeadAndFoot.Text.size(), 300);
        EXPECT_LE(ShortString_ToBytes(options.FileLocationInfo.Path_Midi).size(), 250);
        // Every call on the loaded record stays in bounds.
        options.Page.Color.HighlightedMode_GetColor_MultiPart(4, 3);
        options.Page.Color.HighlightedMode_GetColor_Lyric(-7);
        options.Play.AdvancedOptions.Indicator.GetWidth();
        options.General.DefaultParamsForExportImage.ResInfo.GetPixelSize();
        bool bDrum = false;
        options.MakeBufferOptions.Drums.GetVoices(false, QStringLiteral("x"), 0, bDrum);
        ASSERT_TRUE(options.SaveToFile());
        TrecNvx4ApplicationOptions again;
        again.LoadFromFile();
        // The saved image is compared with a second load, not with the foreign bytes. The first
        // load may have corrected values, so what matters is that a corrected record no longer
        // changes.
        EXPECT_EQ(RawImage_FromRecord(again), RawImage_FromRecord(options));
    }
}

// The default foreground is black, so a black background leaves nothing readable. CheckError
// answers true for a usable record; with false it only reports, with true it also resets the whole
// record. The gap of 3 serves as a marker: it survives the first check and is gone after the
// second. The call that resets still answers false, because it did find an error, and the next one
// answers true.
TEST(AppOptionsFileTest, BlackOnBlackIsResetByTheCheck)
{
    TTempProgramFolder folder;
    ASSERT_TRUE(folder.IsValid());
    TrecNvx4ApplicationOptions options;
    options.Page.Color.NonHighlightedMode_SetColor_BackGnd(aclBlack);
    options.General.GapForTitleBlock = 3;
    ASSERT_TRUE(options.SaveToFile());

    TrecNvx4ApplicationOptions loaded;
    loaded.LoadFromFile();
    // The load itself keeps the unreadable colours. Finding them is left to CheckError, which a
    // caller has to run after loading.
    EXPECT_EQ(loaded.Page.Color.GetColor_BackGnd(), aclBlack);
    EXPECT_FALSE(loaded.CheckError(false));
    EXPECT_FLOAT_EQ(loaded.General.GapForTitleBlock, 3.0f);
    EXPECT_FALSE(loaded.CheckError(true));
    EXPECT_EQ(RawImage_FromRecord(loaded), DefaultImage());
    EXPECT_TRUE(loaded.CheckError(true));
}

TEST(AppOptionsFileTest, AFailedSaveLeavesTheOldFile)
{
    TTempProgramFolder folder;
    ASSERT_TRUE(folder.IsValid());
    TrecNvx4ApplicationOptions options;
    options.General.GapForTitleBlock = 1;
    ASSERT_TRUE(options.SaveToFile());
    const QString fileName = folder.FilePath(ApplicationOptionsFileName);
    const QByteArray before = ReadAll(fileName);

    options.General.GapForTitleBlock = 2;
    {
        // 4096 bytes are less than the 17980 of the image, so the save breaks off partway. The
        // inner block ends the limit before the test goes on to further files.
        TFileSizeLimit limit(4096);
        EXPECT_FALSE(options.SaveToFile());
    }
    EXPECT_EQ(ReadAll(fileName), before);
    // The folder holds nothing but the old file, so a failed save must not leave a partly written
    // helper file behind either.
    EXPECT_EQ(QDir(GetProgramFolder()).entryList(QDir::Files), QStringList{ApplicationOptionsFileName});

    // A folder where the file should be is left alone.
    ASSERT_TRUE(QFile::remove(fileName));
    ASSERT_TRUE(QDir().mkdir(fileName));
    EXPECT_FALSE(options.SaveToFile());
    EXPECT_TRUE(QFileInfo(fileName).isDir());
    TrecNvx4ApplicationOptions loaded;
    loaded.LoadFromFile();
    // A folder under the file's name cannot be read as options, and the load answers with the
    // defaults.
    EXPECT_EQ(RawImage_FromRecord(loaded), RawImage_FromRecord(TrecNvx4ApplicationOptions()));

    // A missing program folder is not created.
    const QString missing = GetProgramFolder() + QStringLiteral("missing/");
    SetProgramFolder(missing);
    EXPECT_FALSE(options.SaveToFile());
    EXPECT_FALSE(QFileInfo::exists(missing));
}

// The gap of 4 is taken off on both sides: the title block starts 4 further right and is 8
// narrower. The rectangle is fetched while the gap is set, and the gap then goes back to 0 because
// the options object is global and outlives this test. The same pattern follows for the grid step,
// which changes from half a digit width to the default quarter.
TEST(AppOptionsTest, GlobalOptionsFeedTheDocumentOptionsThroughTheInstalledReaders)
{
    TOptionReadersScope readers;
    TrecNvx4ApplicationOptions& options = GetApplicationOptions();
    const TGPRectF layout = GetDocOptions().GetLayoutRect();
    options.General.GapForTitleBlock = 4;
    const TGPRectF title = GetDocOptions().GetLayoutRectForTitleBlock();
    options.General.GapForTitleBlock = 0;
    EXPECT_FLOAT_EQ(title.X, layout.X + 4);
    EXPECT_FLOAT_EQ(title.Width, layout.Width - 8);

    GetReferences().AWGridCoef = 0.5f;
    EXPECT_FLOAT_EQ(GetAWGridStep(), GetNormalDigitSize().Width * 0.5f);
    References_SetToDefault();
    EXPECT_FLOAT_EQ(GetAWGridStep(), GetNormalDigitSize().Width * 0.25f);
}

// No getter installs a reader: without the start-up's install the lower
// units answer their own defaults, whatever the options hold.
TEST(AppOptionsTest, ReadersAreInstalledOnlyExplicitly)
{
    TOptionReadersScope installed;
    // Setting an empty set of readers returns the one in force. The test changes four options
    // next, and with no reader connected the lower units must not notice any of them.
    const TrecNvx4OptionReaders saved = Foundation_SetOptionReaders({});
    TrecNvx4ApplicationOptions& options = GetApplicationOptions();
    TrecNvx4DocOptions& docOptions = GetDocOptions();
    GetReferences().AWGridCoef = 0.5f;
    options.General.GapForTitleBlock = 4;
    docOptions.Param_SpecialMeter.bUCDVIs4thDotForMeter38 = false;
    docOptions.Param_DrumPitchChar.CoreFont_Scale = 2;
    EXPECT_EQ(docOptions.GetLayoutRectForTitleBlock(), docOptions.GetLayoutRect());
    EXPECT_FLOAT_EQ(GetAWGridStep(), GetNormalDigitSize().Width * 0.25f);
    // A 3/8 bar counts as one group of three eighths, 1.5 quarters, when no reader answers. Once
    // the reader passes on the false set above, the group is a single eighth, 0.5.
    EXPECT_FLOAT_EQ(TrecNvx4Meter::Create(3, 8).GetDurationForDVGroup(), 1.5f);
    EXPECT_FLOAT_EQ(TNvx4MusicFont::GetDrumCharPlacement().CoreFont_Scale, 1.0f);

    // Installed, each reads its option; the install answers what it replaced.
    const TrecNvx4OptionReaders none = Foundation_InstallOptionReaders();
    // The install returns the set it replaced, here the empty one, so none of its readers may be
    // set.
    EXPECT_FALSE(none.UCDVIs4thDotForMeter38 || none.DrumCharPlacement || none.TitleBlockGap || none.AWGridCoef);
    EXPECT_FLOAT_EQ(docOptions.GetLayoutRectForTitleBlock().Width, docOptions.GetLayoutRect().Width - 8);
    EXPECT_FLOAT_EQ(GetAWGridStep(), GetNormalDigitSize().Width * 0.5f);
    EXPECT_FLOAT_EQ(TrecNvx4Meter::Create(3, 8).GetDurationForDVGroup(), 0.5f);
    EXPECT_FLOAT_EQ(TNvx4MusicFont::GetDrumCharPlacement().CoreFont_Scale, 2.0f);

    // The readers go back first, then the values they read. The options, references and document
    // options are global, and later tests count on their defaults.
    Foundation_SetOptionReaders(saved);
    References_SetToDefault();
    options.General.GapForTitleBlock = 0;
    docOptions.SetToDefault();
}

TEST(AppOptionsTest, StartUpLoadsChecksAndHandsOnTheSwitches)
{
    TTempProgramFolder folder;
    ASSERT_TRUE(folder.IsValid());
    TrecNvx4ApplicationOptions stored;
    stored.bUseGDIWhenCreateTextPath = true;
    stored.FileLocationInfo.Path_Word = QStringLiteral("/w/");
    ASSERT_TRUE(stored.SaveToFile());
    // A value that differs from the default, so that the 0.25 expected below proves the start-up
    // reset the references and did not just leave them alone.
    GetReferences().AWGridCoef = 1;
    EXPECT_TRUE(ApplicationOptions_LoadAtStartup());
    EXPECT_TRUE(GUseGDIWhenCreateTextPath());
    EXPECT_EQ(GetReferences().FileLocationInfo.Path_Word, QStringLiteral("/w/"));
    EXPECT_FLOAT_EQ(GetReferences().AWGridCoef, 0.25f);

    // White on white fails the check, so the start-up answers false and falls back to the
    // defaults. The stored file still has the GDI switch on, so the false expected for it shows
    // that the switch is taken from the reset record and not from the file.
    stored.Page.Color.NonHighlightedMode_SetColor_ForeGnd(aclWhite);
    ASSERT_TRUE(stored.SaveToFile());
    EXPECT_FALSE(ApplicationOptions_LoadAtStartup());
    EXPECT_FALSE(GUseGDIWhenCreateTextPath());
    EXPECT_EQ(RawImage_FromRecord(GetApplicationOptions()), DefaultImage());
}

TEST(AppOptionsTest, OperationHintsDefaultToAlwaysButFourForced)
{
    TrecNvx4ApplicationOptions options;
    // The count would catch a fifth forced hint or a lost one, which the two single lookups below
    // could miss.
    int forced = 0;
    for (auto mode : options.OperationHintShowModeArray)
        forced += mode == ohosmForce ? 1 : 0;
    EXPECT_EQ(forced, 4);
    EXPECT_EQ(options.OperationHintShowModeArray[ofhtImportMidi_After], ohosmForce);
    EXPECT_EQ(options.OperationHintShowModeArray[ofhtShowPlayWindow], ohosmAlways);
}

TEST(HeadAndFootTest, MacrosAreReplaced)
{
    // The rows run with 12 pages, page index 0, a file name and an empty song name. The index
    // counts from zero, so the page number is 0 + 1 = 1, +2 gives 3 and +-1 gives 0. Plain macros
    // ignore case, but the form with an offset does not. A macro that is unknown, malformed,
    // unclosed or without a value, like the song name here, stays in the text as written.
    const struct {
        const char* Template;
        const char* Expected;
    } rows[] = {
        {"{PageNumber+2}", "3"},
        {"第{pagenumber}页", "第1页"},
        {"{TOTALPAGES}/{PageNumber}", "12/1"},
        {"{FileName}:{SongName}", "a.nvxabc:{SongName}"},
        {"x{Unknown}y", "x{Unknown}y"},
        {"{pagenumber+2}", "{pagenumber+2}"},
        {"{PageNumber+x}", "{PageNumber+x}"},
        {"{PageNumber+-1}", "0"},
        {"a{PageNumber", "a{PageNumber"},
        {"{}", "{}"},
        {"", ""},
    };
    for (const auto& r : rows)
        EXPECT_EQ(TrecNvx4ApplicationOptions_Page_HeadAndFoot::GetRealTextFromInitText(
                      QString::fromUtf8(r.Template), 12, 0, QStringLiteral("a.nvxabc"), QString()),
                  QString::fromUtf8(r.Expected))
            << r.Template;
    TrecNvx4ApplicationOptions_Page_HeadAndFoot hf;
    // Index 1 prints as page 2. This time the song name is given, so the default text shows it.
    EXPECT_EQ(hf.GetRealTextFromInitText(hf.GetText(), 3, 1, QString(), QStringLiteral("茉莉花")),
              QStringLiteral("《茉莉花》 总3页，第2页"));
}

// The coloured display mode switched on for the life of the scope.
class THighlightedMode {
public:
    THighlightedMode() { GetReferences().bHighlightedDisplayMode = true; }
    // Sets the mode to off and not to an earlier value, so these scopes are not meant to be
    // nested.
    ~THighlightedMode() { GetReferences().bHighlightedDisplayMode = false; }
};

TEST(PageColorTest, NormalAndColouredModes)
{
    TrecNvx4ApplicationOptions_Page_Color c;
    EXPECT_EQ(c.GetColor_BackGnd(), aclWhite);
    EXPECT_EQ(c.GetColor_PageNumber(), aclBlack);
    EXPECT_EQ(c.GetColor_WaterMark(), 0x30808080u);
    c.NonHighlightedMode_SetColor_TitleSongName(aclRed);
    EXPECT_EQ(c.GetColor_TitleBlock_Title(), aclRed);
    // The secondary title colour is not stored in normal mode. It is worked out as an even mix of
    // the title colour and black.
    EXPECT_EQ(c.GetColor_TitleBlock_Other(), TQkGDIPlusCommon::AlphaBlend_GPColor(aclRed, aclBlack, 0.5f));

    // Stays in force to the end of the test, so the same getters answer from the chosen colour
    // group from here on.
    THighlightedMode mode;
    EXPECT_EQ(c.GetColor_BackGnd(), 0xFFE0FFFFu);
    EXPECT_EQ(c.GetColor_ForeGnd(), 0xFF3F65D9u);
    // Combines two sources: the alpha 0x30 of the stored watermark colour and the red, green and
    // blue of the coloured foreground 0x3F65D9.
    EXPECT_EQ(c.GetColor_WaterMark(), 0x303F65D9u);
    EXPECT_EQ(c.GetColor_TitleBlock_Title(), 0xFF2020B5u);
    EXPECT_EQ(c.GetColor_TitleBlock_Other(), 0xFF008080u);
    EXPECT_EQ(c.HighlightedMode_GetColor_Barline(), GPColor_Blend(0xFFE0FFFF, 0xFF3F65D9, 128));
    // Parts: 3 parts, index 5 is the second colour; 2 parts alternate.
    EXPECT_EQ(c.HighlightedMode_GetColor_MultiPart(3, 5), c.HighlightedMode_GetColor(setMultiParts_4Parts_2));
    EXPECT_EQ(c.HighlightedMode_GetColor_MultiPart(4, 3), c.HighlightedMode_GetColor(setMultiParts_4Parts_4));
    EXPECT_EQ(c.HighlightedMode_GetColor_MultiPart(2, 2), c.HighlightedMode_GetColor(setMelody));
    EXPECT_EQ(c.HighlightedMode_GetColor_Lyric(1), 0xFF657621u);
    EXPECT_EQ(c.HighlightedMode_GetColor_Lyric(5), 0xFF875E25u);
    EXPECT_EQ(c.HighlightedMode_GetColor_Lyric(3), 0xFF008080u);
    EXPECT_EQ(c.HighlightedMode_GetColor_SinglePart_FingerSymbol(), 0xFF006400u);

    // With the finer distinctions off, parts and frequent symbols fall back to the melody colour,
    // verses to the lyric colour and the secondary title text to the title colour. The other
    // symbols keep their own colour.
    c.HighlightedMode_SetXiFen_Part(false);
    c.HighlightedMode_SetXiFen_Lyric(false);
    c.HighlightedMode_SetXiFen_Melody(false);
    c.HighlightedMode_SetXiFen_TitleBlock(false);
    EXPECT_EQ(c.HighlightedMode_GetColor_MultiPart(3, 5), c.HighlightedMode_GetColor(setMelody));
    EXPECT_EQ(c.HighlightedMode_GetColor_Lyric(1), c.HighlightedMode_GetColor(setLyric));
    EXPECT_EQ(c.HighlightedMode_GetColor_SinglePart_OftenSymbol(), c.HighlightedMode_GetColor(setMelody));
    EXPECT_EQ(c.HighlightedMode_GetColor_SinglePart_OtherSymbol(), 0xFF006400u);
    EXPECT_EQ(c.GetColor_TitleBlock_Other(), 0xFF2020B5u);

    c.HighlightedMode_SetGroupIndex(2);
    EXPECT_EQ(c.GetColor_BackGnd(), 0xFFFFE4E1u);
    // The flags belong to the group. This one was switched off in the group used before, and the
    // newly chosen group still has it on.
    EXPECT_TRUE(c.HighlightedMode_GetXiFen_Part());
    c.HighlightedMode_SetGroupIndex(4);
    // The groups run from 0 to 3. The setter ignores 4, so the index stays at 2.
    EXPECT_EQ(c.HighlightedMode_GetGourpIndex(), 2);
    // A stored index outside the groups gives no colour and changes nothing.
    c.HighlightedMode_ColorGroupIndex = 9;
    EXPECT_EQ(c.GetColor_ForeGnd(), 0u);
    c.HighlightedMode_SetColor(setText, aclRed);
    c.HighlightedMode_SetXiFen_Lyric(true);
    EXPECT_FALSE(c.HighlightedMode_GetXiFen_Lyric());
}

TEST(AppOptionsRecordsTest, SmallRules)
{
    TrecNvx5ResInfo res;
    EXPECT_FLOAT_EQ(res.GetDPI(), 150);
    // An A4 page at 150 dots per inch: 210 mm / 25.4 * 150 = 1240.16 wide and 297 mm / 25.4 * 150
    // = 1753.94 high. The size is not rounded to whole pixels.
    EXPECT_NEAR(res.GetPixelSize().Width, 1240.16f, 0.01f);
    EXPECT_NEAR(res.GetPixelSize().Height, 1753.94f, 0.01f);
    res.Initialize(rtCustom, 2000);
    // Initialize accepts 2000 as it is; the upper limit of 1200 takes effect with this separate
    // call.
    res.CheckDPIOfCustom();
    EXPECT_FLOAT_EQ(res.GetDPI(), 1200);

    TrecNvx4FormInfo_SelectFormatAndRes format;
    // The position in the list is the format number. 0 and 1 both stand for .png, and 6, which is
    // past the known formats, gives a lone dot.
    const char* exts[] = {".png", ".png", ".gif", ".jpg", ".bmp", ".tif", "."};
    for (int f = 0; f < 7; ++f) {
        format.FileFormat = f;
        EXPECT_EQ(format.GetExtNameFromFileFormat(), exts[f]);
    }

    TrecApplicationOptions_PlayIndicator indicator;
    EXPECT_FLOAT_EQ(indicator.GetWidth(), 1.0f);
    indicator.WidthType = piwtNarrow;
    EXPECT_FLOAT_EQ(indicator.GetWidth(), 0.3f);
    indicator.Shape = pisCircle;
    indicator.WidthType = piwtFat;
    EXPECT_FLOAT_EQ(indicator.GetWidth(), 2.0f);
    // The width type is still the fat one, so the 1.0 shows that an unknown shape gets the neutral
    // width and not the 2.0 of a fat circle.
    indicator.Shape = static_cast<TPlayIndicatorShape>(9);
    EXPECT_FLOAT_EQ(indicator.GetWidth(), 1.0f);

    TrecApplicationOptions_Record record;
    record.FPS = 0;
    record.RecordScreenQuality = 11;
    record.Path_FFmpeg = QStringLiteral("/opt/FFmpeg/bin/FFmpeg.EXE");
    // Raises a frame rate of 0 to 5, lowers a quality of 11 to 8 and strips the program's name
    // from the path, whatever its upper and lower case, so that the folder remains.
    record.Check();
    EXPECT_EQ(record.FPS, 5);
    EXPECT_EQ(record.RecordScreenQuality, 8);
    EXPECT_EQ(record.Path_FFmpeg, QStringLiteral("/opt/FFmpeg/bin/"));
    EXPECT_EQ(record.GetFFmpegFileNameWithPath(), QStringLiteral("/opt/FFmpeg/bin/ffmpeg"));
    EXPECT_EQ(TrecApplicationOptions_Record::FFmpegPath_Normalize(""), "");
    record.Path_FFmpeg.clear();
    // Without a folder the answer is empty and not a bare program name, so a caller can tell that
    // no path was set.
    EXPECT_EQ(record.GetFFmpegFileNameWithPath(), "");
}

TEST(FileLocationTest, MissingFoldersFallBackAndExportsFollowTheDocument)
{
    TTempProgramFolder folder;
    ASSERT_TRUE(folder.IsValid());
    TrecNvx4FileLocationInfo info;
    const QString kept = GetProgramFolder() + QStringLiteral("kept");
    ASSERT_TRUE(QDir().mkpath(kept));
    info.Path_Pdf = kept;
    // The existing folder is kept and gains its closing slash. The default image folder does not
    // exist yet, and neither does the user's document folder to fall back to, so the program
    // folder takes its place. After WorkingFolders_Create, the same fallback ends at the user's
    // document folder.
    info.Check();
    EXPECT_EQ(info.Path_Pdf, kept + u'/');
    EXPECT_EQ(info.Path_Image, GetProgramFolder());
    ASSERT_TRUE(WorkingFolders_Create());
    info.Path_Image = QStringLiteral("/no/such/folder/");
    info.Check();
    EXPECT_EQ(info.Path_Image, UserDocFolder());
    // An existing folder longer than the record's 250 bytes is never cut to another folder.
    QString deep = GetProgramFolder();
    // Measures the encoded bytes and not the characters, since the limit applies to the stored
    // form. The loop stops at the first path that no longer fits.
    while (ShortString_ToBytes(deep).size() <= FolderMaxBytes)
        deep += QStringLiteral("深层文件夹/");
    ASSERT_TRUE(QDir().mkpath(deep));
    info.Path_Word = deep;
    info.Check();
    EXPECT_EQ(info.Path_Word, UserDocFolder());

    EXPECT_EQ(info.GetExportPath_Pdf(QStringLiteral("/a/b/song.nvxabc")), kept + u'/');
    info.bExportFileUseSamePathWithNvxabc = true;
    EXPECT_EQ(info.GetExportPath_Pdf(QStringLiteral("/a/b/song.nvxabc")), QStringLiteral("/a/b/"));
    // A document without a file name has no folder to follow, so the configured document folder is
    // used although the switch is on.
    EXPECT_EQ(info.GetExportPath_Midi(QString()), info.Path_Nvxabc);
}

TEST(AppOptionsTest, PartNamesAndTheirWidestName)
{
    TrecNvx4ApplicationOptions options;
    // The line with just a space is dropped, while the other name keeps its spaces and its
    // written-out character codes. For measuring, the codes count as the characters they stand for
    // and the outer spaces do not count: the width found below equals that of "AB".
    options.System.PartNameList = QStringLiteral("A\r\n \r\n  \\x0041\\x0042  \r\n");
    QStringList names;
    float width = -1;
    options.GetPartNameInfo(names, width);
    EXPECT_EQ(names, (QStringList{QStringLiteral("A"), QStringLiteral("  \\x0041\\x0042  ")}));
    EXPECT_FLOAT_EQ(width, 0.0f); // no music font: nothing to measure

    GMusicFont() = std::make_unique<TNvx4MusicFont>();
    MusicFont_SetDefaultFontInfos();
    {
        // Declared before the scope and therefore destroyed after it, so the graphics never
        // outlives the image it draws on.
        QImage image(100, 100, QImage::Format_ARGB32);
        TNvx4DestGraphicsScope scope(TGPGraphics::FromImage(&image, 96, 96), true);
        options.GetPartNameInfo(names, width);
        TGPRectF bounds;
        MusicFont_GetCachedTextPath_AtLT(fuPartName, QStringLiteral("AB"), {0, 0}, bounds, true);
        // Without this check, two widths of zero would also count as equal.
        EXPECT_GT(bounds.Width, 0.0f);
        EXPECT_FLOAT_EQ(width, bounds.Width);
    }
    // The music font is global. Removing it restores the state the first half of this test relied
    // on.
    GMusicFont().reset();
}

// Gives each test a page record whose background is switched on and points to a 2 by 2 picture in
// a temporary folder. Its four pixels have different colours, so the colour found at a place tells
// which pixel of the picture landed there.
class PageBackgroundTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(FFolder.IsValid());
        // Red, green / blue, white.
        QImage picture(2, 2, QImage::Format_ARGB32);
        picture.setPixel(0, 0, 0xFFFF0000);
        picture.setPixel(1, 0, 0xFF00FF00);
        picture.setPixel(0, 1, 0xFF0000FF);
        picture.setPixel(1, 1, 0xFFFFFFFF);
        FPage.BkImage.BkGndImageFile = FFolder.FilePath("bg.png");
        ASSERT_TRUE(picture.save(FPage.BkImage.BkGndImageFile));
        FPage.BkImage.bEnableBkGndImage = true;
    }
    TGPColor PixelAt(const IGPBitmap& ABitmap, int x, int y) { return ABitmap->GetPixel(x, y); }

    TTempProgramFolder FFolder;
    TrecNvx4ApplicationOptions_Page FPage;
};

TEST_F(PageBackgroundTest, PictureIsPlacedAsAsked)
{
    IGPBitmap bitmap;
    // The 2 by 2 picture in the lower right corner of a 4 by 3 bitmap starts at x = 4 - 2 = 2 and
    // y = 3 - 2 = 1. Its red pixel is therefore at (2, 1) and its white one at (3, 2), while the
    // rest stays fully transparent.
    FPage.BkImage.BkGndImageDrawPos.AType = bbdtRightBottom;
    ASSERT_TRUE(CreatePageBkGndBitmap(4, 3, FPage, bitmap));
    EXPECT_EQ(bitmap->GetWidth(), 4);
    EXPECT_EQ(PixelAt(bitmap, 2, 1), 0xFFFF0000u);
    EXPECT_EQ(PixelAt(bitmap, 3, 2), 0xFFFFFFFFu);
    EXPECT_EQ(PixelAt(bitmap, 0, 0) >> 24, 0u);

    // Repeated tiles follow the coordinates modulo 2: (4, 2) becomes (0, 0), red, and (3, 1)
    // becomes (1, 1), white.
    FPage.BkImage.BkGndImageDrawPos.AType = bbdtTitle;
    ASSERT_TRUE(CreatePageBkGndBitmap(5, 3, FPage, bitmap));
    EXPECT_EQ(PixelAt(bitmap, 4, 2), 0xFFFF0000u);
    EXPECT_EQ(PixelAt(bitmap, 3, 1), 0xFFFFFFFFu);

    FPage.BkImage.Transparency = 0.5f;
    FPage.BkImage.BkGndImageDrawPos.AType = bbdtLefTop;
    ASSERT_TRUE(CreatePageBkGndBitmap(2, 2, FPage, bitmap));
    // Half of 255 is no whole number, so the alpha may be off by one either way.
    EXPECT_NEAR(int(PixelAt(bitmap, 0, 0) >> 24), 128, 1);
    // Switched off again, because the half alpha from the step before would also change the red
    // pixel expected below to be opaque.
    FPage.BkImage.bUseTransparency = false;
    FPage.BkImage.bUseTransparentColor = true;
    // The alpha byte is zero here but 0xFF in the picture, so the match must go by red, green and
    // blue alone. Matching pixels become transparent and the others stay as they were.
    FPage.BkImage.TransparentColor = 0x00FFFFFF; // white, as a window-system colour
    ASSERT_TRUE(CreatePageBkGndBitmap(2, 2, FPage, bitmap));
    EXPECT_EQ(PixelAt(bitmap, 0, 0), 0xFFFF0000u);
    EXPECT_EQ(PixelAt(bitmap, 1, 1) >> 24, 0u);
}

// The picture is switched on and valid after SetUp, so each refusal has its own cause: no width,
// the coloured display mode, a missing file and a file that is no picture. The bitmap starts out
// empty and must still be empty after the first failures.
TEST_F(PageBackgroundTest, NoBitmapWhenNotWanted)
{
    IGPBitmap bitmap;
    EXPECT_FALSE(CreatePageBkGndBitmap(0, 10, FPage, bitmap));
    {
        THighlightedMode mode;
        EXPECT_FALSE(CreatePageBkGndBitmap(10, 10, FPage, bitmap));
    }
    FPage.BkImage.BkGndImageFile = FFolder.FilePath("missing.png");
    EXPECT_FALSE(CreatePageBkGndBitmap(10, 10, FPage, bitmap));
    EXPECT_FALSE(bitmap);
    ASSERT_TRUE(FFolder.WriteFile("broken.png", "not a picture"));
    FPage.BkImage.BkGndImageFile = FFolder.FilePath("broken.png");
    EXPECT_FALSE(CreatePageBkGndBitmap(10, 10, FPage, bitmap));
}

} // namespace
