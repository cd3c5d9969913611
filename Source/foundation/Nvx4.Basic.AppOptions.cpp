/*
 * Holds the program's saved options: their default values, the checks that repair them, their
 * place in one fixed-layout options file, and the questions the rest of the program asks of them.
 * At startup ApplicationOptions_LoadAtStartup resets the per-run record, reads the file into the
 * single options object, replaces unusable options by defaults and then copies a few values out to
 * where they are used. Nested ImageTransfer methods pass down a shifted io, so each record knows
 * offsets relative to its own start. Colour getters and the background picture also depend on the
 * display mode flag in GetReferences(), which is not part of the saved options.
 */
#include "Nvx4.Basic.AppOptions.h"

#include "MyUtils.Format.h"
#include "MyUtils.GDIPlus.Common.h"
#include "MyUtils.GDIPlus.Image.h"
#include "MyUtils.GDIPlus.Path.h"
#include "MyUtils.Windows.h"
#include "Nvx4.Basic.Folders.h"
#include "Nvx4.Basic.OperationHints.h"
#include "Nvx4.Basic.TextScan.h"
#include "Nvx4.Basic.UsageInfo.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QScreen>

#include <algorithm>
#include <utility>

namespace {

// The maker's address on the cover of an exported video.
constexpr char16_t DefaultMp4CoverAuthor[] = u"https://tonlet.example.org";

// The provider lives in a function-local static, so it is constructed at the first call and can be
// installed before other global objects are ready. An empty provider is a valid state:
// TrecApplicationOptions_Record::SetToDefault then takes codec index 0.
TNvx4IntegerProvider& VideoCodecProvider()
{
    static TNvx4IntegerProvider provider;
    return provider;
}

// AName in the "image" folder of the program folder; empty while it is not set.
QString ProgramImageFile(const QString& AName) { return ProgramFolder_GetFileName(QStringLiteral("image/") + AName); }

// The names and colours of the coloured display mode, by element; the
// colours of groups 0..3 in ARGB.
struct THighlightElementRow {
    const char16_t* Name;
    std::array<TGPColor, TrecNvx4ApplicationOptions_Page_Color::GroupCount> Colors;
};
// Rows are found by position: HighlightModeColor_SetToDefault uses the element type as the row
// index. A new or moved element type therefore needs its row at the same place, or names and
// colours shift to the wrong elements. Each inner list runs over groups 0 to 3, so the second
// colour of a row belongs to group 1.
const THighlightElementRow HighlightElementRows[ScoreElementTypeForHilightedModeCount] = {
    {u"背景", {0xFFE0FFFF, 0xFFDCEBDC, 0xFFFFE4E1, 0xFFFFFFFF}},
    {u"标题", {0xFF2020B5, 0xFF207520, 0xFFCD5C5C, 0xFFFF00FF}},
    {u"旋律", {0xFF3F65D9, 0xFF207520, 0xFFEE6C6C, 0xFFFF0000}},
    {u"歌词", {0xFF008080, 0xFF796D06, 0xFFC47B33, 0xFF800080}},
    {u"文字", {0xFF006400, 0xFF796D06, 0xFFD2691E, 0xFF008000}},
    {u"标题-其他", {0xFF008080, 0xFF796D06, 0xFFC47B33, 0xFF008080}},
    {u"副旋律", {0xFF008080, 0xFF6B8E23, 0xFFF19243, 0xFF008000}},
    {u"常用符号", {0xFF008080, 0xFF6B8E23, 0xFFF19243, 0xFFFF00FF}},
    {u"其他符号", {0xFF006400, 0xFF796D06, 0xFFD2691E, 0xFF800000}},
    {u"第2段歌词", {0xFF657621, 0xFFA47B1C, 0xFFB3982F, 0xFF0000FF}},
    {u"第3段歌词", {0xFF875E25, 0xFFAF613A, 0xFF9A9D2B, 0xFF008000}},
    {u"第2声部", {0xFF008080, 0xFF796D06, 0xFFEF8630, 0xFF800080}},
    {u"第3声部", {0xFF657621, 0xFFA47B1C, 0xFFB3982F, 0xFF0000FF}},
    {u"第4声部", {0xFF875E25, 0xFFAF613A, 0xFF9A9D2B, 0xFF008000}},
};

// The first argument is the alpha, so this is mid grey at 48 of 255, roughly 19 percent opaque.
// The record default, the watermark text of exported video and the plain display mode share it.
constexpr TGPColor WaterMarkGrey = MakeGPColor(48, 0x80, 0x80, 0x80);

// The offsets of the sub-records in the image.
constexpr int32_t OffsetPlay = 0;
// Each offset is the end of the record before it, rounded up for alignment. Play, for example,
// holds 8 flag bytes, 20 bytes of sound and indicator data and the recording record, whose last
// text starts at 1380 and takes 251 bytes: 8 + 20 + 1380 + 251 = 1659, so General starts at 1660.
// A field that grows inside one record would overlap the next and make existing option files read
// wrongly.
constexpr int32_t OffsetGeneral = 1660;
constexpr int32_t OffsetSystem = 2360;
// System ends with 16 four-byte voices from offset 10004, which gives 10068 bytes, and 2360 +
// 10068 = 12428.
constexpr int32_t OffsetPage = 12428;
constexpr int32_t OffsetOperationHints = 15616;
constexpr int32_t OffsetImeMode = 15660;
constexpr int32_t OffsetFileLocationInfo = 15664;
constexpr int32_t OffsetMakeBufferOptions = 17172;
constexpr int32_t OffsetUseGDIWhenCreateTextPath = 17976;

} // namespace

// Hands back the provider that was installed before, so a caller can put it back later. The new
// one is asked when the recording defaults are next set; a codec index already stored does not
// change.
TNvx4IntegerProvider ApplicationOptions_SetVideoCodecProvider(TNvx4IntegerProvider AProvider)
{
    return std::exchange(VideoCodecProvider(), std::move(AProvider));
}

// ===========================================================================
// Play
// ===========================================================================

void TrecApplicationOptions_DirectMusic::ImageTransfer(const TNvx4RawImageIO& io)
{
    io.Field(0, ReverbType);
    io.Field(4, VolumeAdjustType);
    io.Field(8, LatencyType);
}

// Thin line shapes and solid figures have separate width scales: fat, normal and narrow give 1.5,
// 1.0 and 0.3 for a line but 2.0, 1.5 and 1.0 for an arrow or circle. A shape in neither set gets
// 1.0 whatever the width type is.
float TrecApplicationOptions_PlayIndicator::GetWidth() const
{
    const bool bLine = Shape == pisLineLong || Shape == pisLineShort;
    const bool bFigure = Shape == pisArrowUp || Shape == pisArrowDown || Shape == pisCircle;
    if (!bLine && !bFigure)
        return 1.0f;
    switch (WidthType) {
    case piwtFat:
        return bLine ? 1.5f : 2.0f;
    case piwtNarrow:
        return bLine ? 0.3f : 1.0f;
    default:
        return bLine ? 1.0f : 1.5f;
    }
}

void TrecApplicationOptions_PlayIndicator::ImageTransfer(const TNvx4RawImageIO& io)
{
    // The last argument is one past the highest enumerator accepted. If a shape is added after
    // pisCircle, this bound has to move with it; the same holds for the other Enum calls that name
    // a last value.
    io.Enum(0, Shape, pisCircle + 1);
    io.Enum(1, WidthType, piwtNarrow + 1);
    io.Field(4, Color);
}

void TrecApplicationOptions_Record::SetToDefault()
{
    bDrawFrameOfCaptureArea = true;
    bEnableDynamicLogo = false;
    bNormalizeWaveVolume = true;
    ScreenAreaRangeForRecording = sarrMinimize;
    FPS = 5;
    RecordScreenQuality = 8;
    // The codec index depends on what the installed provider reports at this moment, so the
    // provider has to be set before the defaults are taken for it to count.
    VideoCodecIndex = VideoCodecProvider() ? VideoCodecProvider()() : 0;
    bEnabledCoverForMp4 = true;
    bUseSongTitleAsCoverTitle = true;
    Mp4CoverText_Author = QString::fromUtf16(DefaultMp4CoverAuthor);
    Mp4CoverText_Intro = QStringLiteral("Tonlet动态乐谱");
    Mp4CoverText_Title.clear();
    bEnabledCursor = false;
    bEnabledWaterMarkTextForMp4 = false;
    WaterMarkTextForMp4 = QStringLiteral("NVX动态乐谱");
    ColorForWaterMarkText = WaterMarkGrey;
    Path_FFmpeg.clear();
}

// An out-of-range number goes back to its default, not to the nearest limit: a frame rate of 16
// becomes 5, not 15, and a quality of 11 becomes 8.
void TrecApplicationOptions_Record::Check()
{
    if (FPS < 1 || FPS > 15)
        FPS = 5;
    if (RecordScreenQuality > 10)
        RecordScreenQuality = 8;
    // Normalizing comes before cutting. A path that still ends in the program's file name is
    // longer, and cutting it first could chop that name in the middle so that it would no longer
    // be recognised and removed.
    Path_FFmpeg = ShortString_Cut(FFmpegPath_Normalize(Path_FFmpeg), FolderMaxBytes);
}

// Not a plain getter: it runs Check first, so it can also change the stored frame rate and
// quality, and it leaves the normalized folder in Path_FFmpeg.
QString TrecApplicationOptions_Record::GetFFmpegPath()
{
    Check();
    return Path_FFmpeg;
}

// With no folder set the result is empty, not a bare "ffmpeg", so callers can tell that nothing is
// configured. The folder text already ends in a separator, which is why the name is simply
// appended.
QString TrecApplicationOptions_Record::GetFFmpegFileNameWithPath()
{
    const QString folder = GetFFmpegPath();
    return folder.isEmpty() ? QString() : folder + QStringLiteral("ffmpeg");
}

// Accepts either a folder or the program file itself and returns the folder with a closing
// separator. "/opt/ffmpeg.exe" becomes "/opt/ffmpeg.exe/" after CheckPath and then "/opt/". The
// second test handles a file of another name: "/opt/bin/ffmpeg" is an existing file, so its parent
// "/opt/bin/" is taken.
QString TrecApplicationOptions_Record::FFmpegPath_Normalize(const QString& APath)
{
    if (APath.isEmpty())
        return {};
    // Paths keep their case: the file system tells letters apart.
    QString path = TQkMyUtilsWindows::CheckPath(APath);
    // The slashes on both sides make the search match a whole path component, so a folder named
    // "myffmpeg.exe" is left alone. The match ignores case although the rest of the path keeps its
    // own.
    const QString program = QStringLiteral("/ffmpeg.exe/");
    const qsizetype at = path.lastIndexOf(program, -1, Qt::CaseInsensitive);
    if (at >= 0)
        path.replace(at, program.size(), QStringLiteral("/"));
    // The closing separator is dropped for this test because a path ending in one names a folder
    // and would not be seen as a file.
    const QFileInfo info(path.chopped(1));
    if (info.isFile())
        path = TQkMyUtilsWindows::CheckPath(info.path());
    return path;
}

// Short texts sit 251 bytes apart (18, 269, 520, 771) and may start at odd offsets. The wide text
// starts at the even offset 774 and takes 602 bytes, which puts the colour at 1376.
void TrecApplicationOptions_Record::ImageTransfer(const TNvx4RawImageIO& io)
{
    io.Field(0, bDrawFrameOfCaptureArea);
    io.Field(1, bEnableDynamicLogo);
    io.Field(2, bNormalizeWaveVolume);
    io.Enum(3, ScreenAreaRangeForRecording, sarrMainWindow + 1);
    io.Field(4, FPS);
    io.Field(8, RecordScreenQuality);
    io.Field(12, VideoCodecIndex);
    io.Field(16, bEnabledCoverForMp4);
    io.Field(17, bUseSongTitleAsCoverTitle);
    io.ShortText(18, FolderMaxBytes, Mp4CoverText_Author);
    io.ShortText(269, FolderMaxBytes, Mp4CoverText_Intro);
    io.ShortText(520, FolderMaxBytes, Mp4CoverText_Title);
    io.Field(771, bEnabledCursor);
    io.Field(772, bEnabledWaterMarkTextForMp4);
    io.WideText(774, CharArray1Units, WaterMarkTextForMp4);
    io.Field(1376, ColorForWaterMarkText);
    io.ShortText(1380, FolderMaxBytes, Path_FFmpeg);
}

void TrecApplicationOptions_PlayAdvancedOptions::SetToDefault()
{
    DirectMusic.SetToDefault();
    Indicator.SetToDefault();
    aRecord.SetToDefault();
}

// DirectMusic takes three four-byte fields, so the indicator starts at 12; the indicator takes 8
// bytes with padding, so the recording record starts at 20.
void TrecApplicationOptions_PlayAdvancedOptions::ImageTransfer(const TNvx4RawImageIO& io)
{
    DirectMusic.ImageTransfer(io.At(0));
    Indicator.ImageTransfer(io.At(12));
    aRecord.ImageTransfer(io.At(20));
}

void TrecApplicationOptions_Play::ImageTransfer(const TNvx4RawImageIO& io)
{
    io.Field(0, bSoundAfterInsertSingleNote);
    io.Field(1, bLimitTransposeRange);
    io.Field(2, bHideAuxInfoWhenPlay);
    io.Field(3, bComplexPlaySymbolAsAuxInfo);
    io.Field(4, bLetIndicatorMiddleWhenPlay);
    io.Field(5, bRealTimeUpdateIndicator);
    io.Field(6, bUseDirectMusic);
    io.Field(7, bOnlyRootNoteWhenPlayShouFengQinChord);
    AdvancedOptions.ImageTransfer(io.At(8));
}

// ===========================================================================
// General
// ===========================================================================

void TrecNvx4ApplicationOptions_LastStatus_MainForm::ImageTransfer(const TNvx4RawImageIO& io)
{
    io.Field(0, bMaximized);
    io.Field(4, Pos);
    io.Field(12, Size);
    io.Field(20, bShowPanel);
    io.Field(21, bPanelPosIsRight);
    io.Field(22, bToggleToHealthCheck);
}

void TrecNvx4ApplicationOptions_LastStatus_FloatToolForm::ImageTransfer(const TNvx4RawImageIO& io)
{
    io.Field(0, bShow);
    io.Field(4, Pos);
}

// The main form record is padded to 24 bytes, which is why the flag after it is at 28 and not at
// 27.
void TrecNvx4ApplicationOptions_WindowsPosAndSize::ImageTransfer(const TNvx4RawImageIO& io)
{
    io.Field(0, bKeepLastWindowPosAndSizeWhenStartup);
    LastStatus_MainForm.ImageTransfer(io.At(4));
    io.Field(28, bShowStartWorkWindowWhenStartup);
    LastStatus_FloatToolForm.ImageTransfer(io.At(32));
}

// Sets the resolution choice and the custom value but leaves PageSize as it was, so the page size
// has to be filled in separately before GetPixelSize gives a meaningful result.
void TrecNvx5ResInfo::Initialize(TNvx5ResType AResType, float ADPIOfCustom)
{
    ResType = AResType;
    DPIOfCustum = ADPIOfCustom;
}

// The custom value is returned as stored, without limits; CheckDPIOfCustom is the method that
// brings it into range. A type outside the known ones falls back to 72.
float TrecNvx5ResInfo::GetDPI() const
{
    switch (ResType) {
    case rtLow:
        return 96;
    case rtMiddle:
        return 150;
    case rtHigh:
        return 300;
    case rtVeryHigh:
        return 600;
    case rtCustom:
        return DPIOfCustum;
    default:
        return 72;
    }
}

// PageSize is in millimetres, and 25.4 of them make an inch. A page 210 wide at 300 dpi gives 210
// * 300 / 25.4, about 2480.3 pixels; the fraction is kept, so rounding is left to the caller.
TGPSizeF TrecNvx5ResInfo::GetPixelSize() const
{
    const float dpi = GetDPI();
    return {PageSize.Width * dpi / 25.4f, PageSize.Height * dpi / 25.4f};
}

// Limits the custom resolution to 72..1200, so 50 becomes 72 and 2400 becomes 1200. Unlike the
// recording checks, this moves to the nearest limit.
void TrecNvx5ResInfo::CheckDPIOfCustom() { DPIOfCustum = std::clamp(DPIOfCustum, 72.0f, 1200.0f); }

void TrecNvx5ResInfo::ImageTransfer(const TNvx4RawImageIO& io)
{
    io.Enum(0, ResType, rtCustom + 1);
    io.Field(4, DPIOfCustum);
    io.Field(8, PageSize);
}

// Formats 0 and 1 are different choices that share the ".png" extension, so the format cannot be
// worked out again from the file name. An unknown format gives a lone dot.
QString TrecNvx4FormInfo_SelectFormatAndRes::GetExtNameFromFileFormat() const
{
    switch (FileFormat) {
    case 0:
    case 1:
        return QStringLiteral(".png");
    case 2:
        return QStringLiteral(".gif");
    case 3:
        return QStringLiteral(".jpg");
    case 4:
        return QStringLiteral(".bmp");
    case 5:
        return QStringLiteral(".tif");
    default:
        return QStringLiteral(".");
    }
}

void TrecNvx4FormInfo_SelectFormatAndRes::ImageTransfer(const TNvx4RawImageIO& io)
{
    io.Field(0, FileFormat);
    ResInfo.ImageTransfer(io.At(4));
}

void TrecNvx4ApplicationOptions_General::SetToDefault()
{
    bHideAuxInfoWhenStartup = false;
    LastWindowsState.SetToDefault();
    ViewScaleLevelWhenStartup = GetDefaultViewScaleLevelWhenStartup();
    KeyDefine.SetToDefault();
    bPopupMenuForDVGroupShortCutKey = true;
    bAutoInsertBarline = false;
    bFontSizeUnitIsPoint_WhenDisplay = false;
    bFangZiAlwaysOcupy = true;
    bFangZiUseOldStyle = false;
    RightDotPos = rdptAuto;
    bUseSmallAcciental = false;
    bFangZiCanEndsWithMoreTypeBarline = false;
    bDynamicMoreBigger = false;
    bNoFolderWhenExport = false;
    bInclucdeBkgndWhenExportEmf = false;
    bModifyOffsetWhenLocalPrint = true;
    DefaultParamsForExportImage.SetToDefault();
    ScaleForKeyAndMeter = 1.0f;
    ScaleForTempo = 1.0f;
    GapForTitleBlock = 0;
    bShowHint = true;
    DefaultTemplate.clear();
}

// Picks the starting zoom from how many 210 mm page widths fit across the primary screen. A screen
// 1920 wide at 96 dpi is 1920 / 96 * 25.4 = 508 mm, a ratio of about 2.4, so it starts at 150
// percent; 2560 wide gives about 3.2 and 200 percent. A ratio of exactly 2 or 3 stays on the lower
// step.
TNvx4ViewScaleLevel TrecNvx4ApplicationOptions_General::GetDefaultViewScaleLevelWhenStartup()
{
    // The cast tells whether the running application has a graphical interface. Without one, or
    // with no application object at all, no screen is asked for and the zoom falls back to 100
    // percent.
    const QScreen* screen =
        qobject_cast<QGuiApplication*>(QCoreApplication::instance()) ? QGuiApplication::primaryScreen() : nullptr;
    if (!screen || screen->logicalDotsPerInchX() <= 0)
        return vslPercent100;
    const double widthMM = screen->geometry().width() / screen->logicalDotsPerInchX() * 25.4;
    const double r = widthMM / 210.0;
    if (r > 3)
        return vslPercent200;
    if (r > 2)
        return vslPercent150;
    return vslPercent100;
}

void TrecNvx4ApplicationOptions_General::ImageTransfer(const TNvx4RawImageIO& io)
{
    io.Field(0, bHideAuxInfoWhenStartup);
    // The window record takes 44 bytes, from 4 up to 48, and the export parameters at 64 take 20,
    // up to 84. Both nested records must keep these sizes for the fields after them to stay in
    // place.
    LastWindowsState.ImageTransfer(io.At(4));
    io.Enum(48, ViewScaleLevelWhenStartup, ViewScaleLevelCount);
    io.Field(49, KeyDefine.bToggleDVGroupIsTAB);
    io.Field(50, KeyDefine.bUseOldToggleDVGroupOrder);
    io.Field(51, KeyDefine.bNoteKeysHaveFourOctave);
    io.Field(52, bPopupMenuForDVGroupShortCutKey);
    io.Field(53, bAutoInsertBarline);
    io.Field(54, bFontSizeUnitIsPoint_WhenDisplay);
    io.Field(55, bFangZiAlwaysOcupy);
    io.Field(56, bFangZiUseOldStyle);
    io.Enum(57, RightDotPos, rdptFixed + 1);
    io.Field(58, bUseSmallAcciental);
    io.Field(59, bFangZiCanEndsWithMoreTypeBarline);
    io.Field(60, bDynamicMoreBigger);
    io.Field(61, bNoFolderWhenExport);
    io.Field(62, bInclucdeBkgndWhenExportEmf);
    io.Field(63, bModifyOffsetWhenLocalPrint);
    DefaultParamsForExportImage.ImageTransfer(io.At(64));
    io.Field(84, ScaleForKeyAndMeter);
    io.Field(88, ScaleForTempo);
    io.Field(92, GapForTitleBlock);
    io.Field(96, bShowHint);
    io.WideText(98, CharArray1Units, DefaultTemplate);
}

// ===========================================================================
// System
// ===========================================================================

void TrecNvx4ApplicationOptions_System::SetToDefault()
{
    DefaultBraceStyle = absZhiKuoHao;
    // One part name to a line, in the same form that GetPartNameStrings splits again. The closing
    // line break does not add a nameless part, because blank lines are deleted there.
    PartNameList = QStringLiteral("女高\r\n女低\r\n男高\r\n男低\r\n");
    Voices.fill(0);
}

QStringList TrecNvx4ApplicationOptions_System::GetPartNameStrings() const
{
    QStringList lines = TextLines_Split(PartNameList);
    Strings_DeleteBlankLines(lines);
    return lines;
}

void TrecNvx4ApplicationOptions_System::ImageTransfer(const TNvx4RawImageIO& io)
{
    io.Enum(0, DefaultBraceStyle, AttachBraceStyleCount);
    io.WideText(2, CharArray2Units, PartNameList);
    for (int32_t k = 0; k < 16; ++k)
        io.Field(10004 + 4 * k, Voices[k]);
}

// ===========================================================================
// Page colours
// ===========================================================================

void TrecNvx4ApplicationOptions_Page_Color::SetToDefault()
{
    HighlightModeColor_SetToDefault();
    NonHighlightModeColor_SetToDefault();
}

// Assigning a fresh group first also puts its XiFen flags back to their initial state, not just
// the colours. The names come from the same table rows as the colours, so both return to their
// defaults together, and group 0 becomes current.
void TrecNvx4ApplicationOptions_Page_Color::HighlightModeColor_SetToDefault()
{
    HighlightedMode_bBackGndIsGradientFill = true;
    for (TrecNvx5HighlightedModeColorGroup& group : HighlightedMode_ColorGroups) {
        group = TrecNvx5HighlightedModeColorGroup();
        group.Colors.fill(aclBlack);
        group.Colors[setBackGnd] = aclWhite;
    }
    for (int32_t e = 0; e < ScoreElementTypeForHilightedModeCount; ++e) {
        HighlightedMode_ScoreElementTypeArray_Name[e] = QString::fromUtf16(HighlightElementRows[e].Name);
        for (int32_t g = 0; g < GroupCount; ++g)
            HighlightedMode_ColorGroups[g].Colors[e] = HighlightElementRows[e].Colors[g];
    }
    HighlightedMode_ColorGroupIndex = 0;
}

void TrecNvx4ApplicationOptions_Page_Color::NonHighlightModeColor_SetToDefault()
{
    Color_BackGnd_NonHighlightedMode = aclWhite;
    Color_ForeGnd_NonHighlightedMode = aclBlack;
    Color_SongName_NonHighlightedMode = aclBlack;
    Color_Lyrics_NonHighlightedMode = aclBlack;
}

// The group index is read from the options file as a plain number, so it may lie outside the
// array. Returning null for such an index lets the callers below fall back instead of reading past
// the groups: colours come out as 0, flags as false, and setters do nothing.
const TrecNvx5HighlightedModeColorGroup* TrecNvx4ApplicationOptions_Page_Color::CurrentGroup() const
{
    const int32_t g = HighlightedMode_ColorGroupIndex;
    return g >= 0 && g < GroupCount ? &HighlightedMode_ColorGroups[g] : nullptr;
}

// Reuses the range check of the const version. Casting the const away is valid here because this
// overload is called on an object that is not const.
TrecNvx5HighlightedModeColorGroup* TrecNvx4ApplicationOptions_Page_Color::CurrentGroup()
{
    return const_cast<TrecNvx5HighlightedModeColorGroup*>(std::as_const(*this).CurrentGroup());
}

// The mode belongs to the per-run record and not to the colour options, so the same saved colours
// give different answers from the GetColor_ methods as soon as the flag changes.
static bool HighlightedDisplayMode() { return GetReferences().bHighlightedDisplayMode; }

TGPColor TrecNvx4ApplicationOptions_Page_Color::GetColor_BackGnd() const
{
    return HighlightedDisplayMode() ? HighlightedMode_GetColor(setBackGnd) : NonHighlightedMode_GetColor_BackGnd();
}

TGPColor TrecNvx4ApplicationOptions_Page_Color::GetColor_ForeGnd() const
{
    return HighlightedDisplayMode() ? HighlightedMode_GetColor(setMelody) : NonHighlightedMode_GetColor_ForeGnd();
}

TGPColor TrecNvx4ApplicationOptions_Page_Color::GetColor_PageNumber() const { return GetColor_ForeGnd(); }

TGPColor TrecNvx4ApplicationOptions_Page_Color::GetColor_TitleBlock_Title() const
{
    return HighlightedDisplayMode() ? HighlightedMode_GetColor(setTitleBlock_Title)
                                    : NonHighlightedMode_GetColor_TitleSongName();
}

// In the coloured mode the XiFen flag of the current group decides whether the other title lines
// have their own colour or share the title's. In the plain mode there is no separate setting, and
// the colour is blended from two others.
TGPColor TrecNvx4ApplicationOptions_Page_Color::GetColor_TitleBlock_Other() const
{
    if (!HighlightedDisplayMode())
        return NonHighlightedMode_GetColor_TitleOther();
    return HighlightedMode_GetColor(HighlightedMode_GetXiFen_TitleBlock() ? setTitleBlock_Other
                                                                          : setTitleBlock_Title);
}

// Both modes end up with alpha 48: the melody colour is given it here, and the grey constant
// already has it. The watermark therefore stays equally faint when the mode is switched.
TGPColor TrecNvx4ApplicationOptions_Page_Color::GetColor_WaterMark() const
{
    return HighlightedDisplayMode() ? GPColor_SetAlpha(HighlightedMode_GetColor(setMelody), 48) : WaterMarkGrey;
}

// Lies halfway between the song name colour and the foreground colour, so it follows a change of
// either. With the defaults both are black and so is the result.
TGPColor TrecNvx4ApplicationOptions_Page_Color::NonHighlightedMode_GetColor_TitleOther() const
{
    return TQkGDIPlusCommon::AlphaBlend_GPColor(Color_SongName_NonHighlightedMode, Color_ForeGnd_NonHighlightedMode,
                                                0.5f);
}

// Gives 0, a fully transparent colour, when the group index or the element type is out of range,
// so the caller draws nothing visible instead of failing.
TGPColor TrecNvx4ApplicationOptions_Page_Color::HighlightedMode_GetColor(
    TNvx5ScoreElementTypeForHilightedMode AElementType) const
{
    const TrecNvx5HighlightedModeColorGroup* group = CurrentGroup();
    return group && AElementType < ScoreElementTypeForHilightedModeCount ? group->Colors[AElementType] : 0;
}

void TrecNvx4ApplicationOptions_Page_Color::HighlightedMode_SetColor(TNvx5ScoreElementTypeForHilightedMode AElementType,
                                                                     TGPColor AColor)
{
    TrecNvx5HighlightedModeColorGroup* group = CurrentGroup();
    if (group && AElementType < ScoreElementTypeForHilightedModeCount)
        group->Colors[AElementType] = AColor;
}

// An index outside the groups is ignored and the current group stays selected, so this setter
// cannot bring the record into the state that CurrentGroup answers with null.
void TrecNvx4ApplicationOptions_Page_Color::HighlightedMode_SetGroupIndex(int32_t AIndex)
{
    if (AIndex >= 0 && AIndex < GroupCount)
        HighlightedMode_ColorGroupIndex = AIndex;
}

// The flag is passed as a pointer to a member of the group, so one getter and one setter serve the
// different XiFen flags.
bool TrecNvx4ApplicationOptions_Page_Color::GetXiFen(TXiFenFlag AFlag) const
{
    const TrecNvx5HighlightedModeColorGroup* group = CurrentGroup();
    return group && group->*AFlag;
}

void TrecNvx4ApplicationOptions_Page_Color::SetXiFen(TXiFenFlag AFlag, bool AValue)
{
    if (TrecNvx5HighlightedModeColorGroup* group = CurrentGroup())
        group->*AFlag = AValue;
}

TGPColor TrecNvx4ApplicationOptions_Page_Color::HighlightedMode_GetColor_Barline() const
{
    return GPColor_Blend(HighlightedMode_GetColor(setBackGnd), HighlightedMode_GetColor(setMelody), 128);
}

TGPColor TrecNvx4ApplicationOptions_Page_Color::HighlightedMode_GetColor_Brace() const
{
    return HighlightedMode_GetColor(setMelody);
}

// With the flag set, three colours repeat over the verses, counted from 0: verse 0 has the plain
// lyric colour, 1 the second, 2 the third and 3 the plain one again. Without it the verses share
// the plain colour.
TGPColor TrecNvx4ApplicationOptions_Page_Color::HighlightedMode_GetColor_Lyric(int32_t LyricVerseNumber) const
{
    if (HighlightedMode_GetXiFen_Lyric()) {
        // The remainder of a negative number is negative in C++, so 3 is added before the second
        // remainder. Verse -1 gives ((-1) + 3) % 3 = 2.
        const int32_t k = ((LyricVerseNumber % 3) + 3) % 3;
        if (k == 1)
            return HighlightedMode_GetColor(setSinglePart_Lyric_XiFen_2);
        if (k == 2)
            return HighlightedMode_GetColor(setSinglePart_Lyric_XiFen_3);
    }
    return HighlightedMode_GetColor(setLyric);
}

// Parts take their colours in turn from a table of four, so with four parts index 5 has the colour
// of index 1. With exactly two parts just the first two colours alternate, and index 2 returns to
// the melody colour where the table would give the third.
TGPColor TrecNvx4ApplicationOptions_Page_Color::HighlightedMode_GetColor_MultiPart(int32_t PartsCount,
                                                                                   int32_t PartIndex) const
{
    if (!HighlightedMode_GetXiFen_Part())
        return HighlightedMode_GetColor(setMelody);
    static constexpr TNvx5ScoreElementTypeForHilightedMode Parts[4] = {
        setMelody, setMultiParts_4Parts_2, setMultiParts_4Parts_3, setMultiParts_4Parts_4};
    const int32_t k = ((PartIndex % 4) + 4) % 4;
    if (PartsCount == 2)
        return HighlightedMode_GetColor(k % 2 == 0 ? setMelody : setMultiParts_4Parts_2);
    return HighlightedMode_GetColor(Parts[k]);
}

TGPColor TrecNvx4ApplicationOptions_Page_Color::HighlightedMode_GetColor_Melody() const
{
    return HighlightedMode_GetColor(setMelody);
}

TGPColor TrecNvx4ApplicationOptions_Page_Color::HighlightedMode_GetColor_Text() const
{
    return HighlightedMode_GetColor(setText);
}

TGPColor TrecNvx4ApplicationOptions_Page_Color::HighlightedMode_GetColor_SinglePart_AccompMelody() const
{
    return HighlightedMode_GetColor(HighlightedMode_GetXiFen_Melody() ? setSinglePart_AccompMelody : setMelody);
}

// Finger symbols share the colour of the other symbols when the melody flag is set and fall back
// to the melody colour when it is not. HighlightedMode_GetColor_SinglePart_OtherSymbol ignores the
// flag, so the two can differ while it is off.
TGPColor TrecNvx4ApplicationOptions_Page_Color::HighlightedMode_GetColor_SinglePart_FingerSymbol() const
{
    return HighlightedMode_GetColor(HighlightedMode_GetXiFen_Melody() ? setSinglePart_OtherSymbol : setMelody);
}

TGPColor TrecNvx4ApplicationOptions_Page_Color::HighlightedMode_GetColor_SinglePart_OftenSymbol() const
{
    return HighlightedMode_GetColor(HighlightedMode_GetXiFen_Melody() ? setSinglePart_OftenSymbol : setMelody);
}

TGPColor TrecNvx4ApplicationOptions_Page_Color::HighlightedMode_GetColor_SinglePart_OtherSymbol() const
{
    return HighlightedMode_GetColor(setSinglePart_OtherSymbol);
}

// The 14 names take 33 bytes each from 21 on and end at 483, so the groups start at the aligned
// offset 484. A group is 14 colours of four bytes and then four flag bytes, 60 in all; four groups
// end at 724, where the background picture record begins.
void TrecNvx4ApplicationOptions_Page_Color::ImageTransfer(const TNvx4RawImageIO& io)
{
    io.Field(0, Color_BackGnd_NonHighlightedMode);
    io.Field(4, Color_ForeGnd_NonHighlightedMode);
    io.Field(8, Color_SongName_NonHighlightedMode);
    io.Field(12, Color_Lyrics_NonHighlightedMode);
    io.Field(16, HighlightedMode_ColorGroupIndex);
    io.Field(20, HighlightedMode_bBackGndIsGradientFill);
    for (int32_t e = 0; e < ScoreElementTypeForHilightedModeCount; ++e)
        io.ShortText(21 + 33 * e, ElementNameMaxBytes, HighlightedMode_ScoreElementTypeArray_Name[e]);
    for (int32_t g = 0; g < GroupCount; ++g) {
        const TNvx4RawImageIO group = io.At(484 + 60 * g);
        TrecNvx5HighlightedModeColorGroup& colors = HighlightedMode_ColorGroups[g];
        for (int32_t e = 0; e < ScoreElementTypeForHilightedModeCount; ++e)
            group.Field(4 * e, colors.Colors[e]);
        group.Field(56, colors.XiFen_TitleBlock);
        group.Field(57, colors.XiFen_Melody);
        group.Field(58, colors.XiFen_Lyric);
        group.Field(59, colors.XiFen_Part);
    }
}

// ===========================================================================
// Background picture, watermark, header and footer, sign marker
// ===========================================================================

void TrecPageBkGndBmpDrawPosInfo::ImageTransfer(const TNvx4RawImageIO& io)
{
    io.Enum(0, AType, bbdtAny + 1);
    io.Field(4, AnyPos_Pos);
    io.Field(12, AnyPos_Scale);
}

void TrecNvx4ApplicationOptions_Page_BkImage::SetToDefault()
{
    bEnableBkGndImage = false;
    // The path is built from the program folder at the moment the defaults are set. If it comes
    // out empty, CreatePageBkGndBitmap treats that as having no picture.
    BkGndImageFile = ProgramImageFile(QStringLiteral("BG01.png"));
    BkGndImageDrawPos.SetToDefault();
    bUseTransparency = true;
    Transparency = 1.0f;
    bUseTransparentColor = false;
    TransparentColor = 0x00FFFFFF;
}

void TrecNvx4ApplicationOptions_Page_BkImage::ImageTransfer(const TNvx4RawImageIO& io)
{
    io.Field(0, bEnableBkGndImage);
    io.WideText(2, CharArray1Units, BkGndImageFile);
    BkGndImageDrawPos.ImageTransfer(io.At(604));
    io.Field(624, bUseTransparency);
    io.Field(628, Transparency);
    io.Field(632, bUseTransparentColor);
    io.Field(636, TransparentColor);
}

void TrecNvx4ApplicationOptions_Page_WaterMark::SetToDefault()
{
    bEnable = false;
    Text = QStringLiteral("Tonlet");
    Color = WaterMarkGrey;
}

// Cuts to the same length the options file has room for, so the text in use does not differ from
// the one that comes back after saving and loading.
void TrecNvx4ApplicationOptions_Page_WaterMark::SetText(const QString& AText)
{
    Text = WideString_Cut(AText, CharArray1Units);
}

void TrecNvx4ApplicationOptions_Page_WaterMark::ImageTransfer(const TNvx4RawImageIO& io)
{
    io.Field(0, bEnable);
    io.WideText(2, CharArray1Units, Text);
    io.Field(604, Color);
}

void TrecNvx4ApplicationOptions_Page_HeadAndFoot::SetToDefault()
{
    bEnable = false;
    Text = QStringLiteral("《{SongName}》 总{TotalPages}页，第{PageNumber}页");
}

void TrecNvx4ApplicationOptions_Page_HeadAndFoot::SetText(const QString& AText)
{
    Text = WideString_Cut(AText, CharArray1Units);
}

// The replacement of one macro name; empty when the name gives nothing.
static QString HeadAndFootMacro(const QString& AName, int32_t TotalPages, int32_t PageIndex, const QString& FileName,
                                const QString& SongName)
{
    // Macro names are compared without regard to case, so "{pagenumber}" works. The "PageNumber+"
    // form below is stricter and needs its exact spelling.
    auto is = [&AName](const char* AMacro) {
        return AName.compare(QLatin1String(AMacro), Qt::CaseInsensitive) == 0;
    };
    if (is("TotalPages"))
        return Format("%d", TotalPages);
    if (is("PageNumber"))
        return Format("%d", PageIndex + 1);
    if (is("FileName"))
        return FileName;
    if (is("SongName"))
        return SongName;
    const QString plus = QStringLiteral("PageNumber+");
    int32_t n = 0;
    // PageIndex counts from 0 and printed pages from 1, hence the extra 1: "PageNumber+2" on the
    // first page gives 0 + 2 + 1 = 3. The sum is made in 64 bits so that a large number typed by
    // the user cannot overflow.
    if (AName.startsWith(plus) && ABC_TextToInteger(AName.mid(plus.size()), n))
        return Format("%d", static_cast<int64_t>(PageIndex) + n + 1);
    return {};
}

// Walks the text once and replaces each "{name}" as it meets it. Inserted text is not scanned
// again, so a song title that contains braces appears as written.
QString TrecNvx4ApplicationOptions_Page_HeadAndFoot::GetRealTextFromInitText(const QString& InitText,
                                                                             int32_t TotalPages, int32_t PageIndex,
                                                                             const QString& FileName,
                                                                             const QString& SongName)
{
    QString text;
    qsizetype i = 0;
    while (i < InitText.size()) {
        if (InitText[i] != u'{') {
            text += InitText[i++];
            continue;
        }
        // A brace that is never closed is ordinary text: the rest is copied as it stands and the
        // scan ends.
        const qsizetype close = InitText.indexOf(u'}', i + 1);
        if (close < 0) {
            text += InitText.mid(i);
            break;
        }
        const QString value =
            HeadAndFootMacro(InitText.mid(i + 1, close - i - 1), TotalPages, PageIndex, FileName, SongName);
        // An empty replacement keeps the macro with its braces. This covers unknown names, but
        // also a known one without a value, so "{SongName}" stays visible when the song has no
        // name.
        text += value.isEmpty() ? InitText.mid(i, close - i + 1) : value;
        i = close + 1;
    }
    return text;
}

void TrecNvx4ApplicationOptions_Page_HeadAndFoot::ImageTransfer(const TNvx4RawImageIO& io)
{
    io.Field(0, bEnable);
    io.WideText(2, CharArray1Units, Text);
}

void TrecNvx4ApplicationOptions_Page_SignMarker::SetToDefault()
{
    bEnable = false;
    ImageFile = ProgramImageFile(QStringLiteral("落款1.png"));
    DrawPos = ssdpRightBottom;
    Scale = 1.0f;
}

void TrecNvx4ApplicationOptions_Page_SignMarker::SetImageFile(const QString& AFileName)
{
    ImageFile = WideString_Cut(AFileName, CharArray1Units);
}

void TrecNvx4ApplicationOptions_Page_SignMarker::ImageTransfer(const TNvx4RawImageIO& io)
{
    io.Field(0, bEnable);
    io.WideText(2, CharArray1Units, ImageFile);
    io.Enum(604, DrawPos, ssdpLefBottom + 1);
    io.Field(608, Scale);
}

void TrecNvx4ApplicationOptions_Page::SetToDefault()
{
    Color.SetToDefault();
    BkImage.SetToDefault();
    WaterMark.SetToDefault();
    HeadAndFoot.SetToDefault();
    SignMarker.SetToDefault();
}

void TrecNvx4ApplicationOptions_Page::ImageTransfer(const TNvx4RawImageIO& io)
{
    Color.ImageTransfer(io.At(0));
    BkImage.ImageTransfer(io.At(724));
    WaterMark.ImageTransfer(io.At(1364));
    HeadAndFoot.ImageTransfer(io.At(1972));
    SignMarker.ImageTransfer(io.At(2576));
}

// Draws APicture (w x h) into ARect-sized bitmap as ADrawPos places it.
static void DrawBkGndPicture(const IGPGraphics& g, const IGPBitmap& APicture, int32_t AWidth, int32_t AHeight,
                             const TrecPageBkGndBmpDrawPosInfo& ADrawPos)
{
    const int32_t w = APicture->GetWidth();
    const int32_t h = APicture->GetHeight();
    auto draw = [&](int32_t x, int32_t y) {
        g->DrawImage(APicture, TGPRectF(static_cast<float>(x), static_cast<float>(y), static_cast<float>(w),
                                        static_cast<float>(h)));
    };
    // When the picture is larger than the page the result is negative, and the picture is cropped
    // equally on both sides: (800 - 1000) / 2 = -100.
    const int32_t midX = (AWidth - w) / 2;
    const int32_t midY = (AHeight - h) / 2;
    switch (ADrawPos.AType) {
    case bbdtLefTop:
        return draw(0, 0);
    case bbdtLefBottom:
        return draw(0, AHeight - h);
    case bbdtRightTop:
        return draw(AWidth - w, 0);
    case bbdtRightBottom:
        return draw(AWidth - w, AHeight - h);
    case bbdtLeftMiddle:
        return draw(0, midY);
    case bbdtRightMiddle:
        return draw(AWidth - w, midY);
    case bbdtTopMiddle:
        return draw(midX, 0);
    case bbdtBottomMiddle:
        return draw(midX, AHeight - h);
    case bbdtCenter:
        return draw(midX, midY);
    case bbdtStretch:
        g->DrawImage(APicture, TGPRectF(0, 0, static_cast<float>(AWidth), static_cast<float>(AHeight)));
        return;
    case bbdtTitle:
        // Counting up to and including the quotient covers the remainder at the edge: a page 1000
        // high with tiles of 300 gives rows 0 to 3, which reach 1200. What lies outside the bitmap
        // is clipped. The picture must have a width and height above zero, since both are
        // divisors.
        for (int32_t row = 0; row <= AHeight / h; ++row)
            for (int32_t col = 0; col <= AWidth / w; ++col)
                draw(col * w, row * h);
        return;
    case bbdtAny:
        g->DrawImage(APicture, TGPRectF(ADrawPos.AnyPos_Pos.X, ADrawPos.AnyPos_Pos.Y, w * ADrawPos.AnyPos_Scale.X,
                                        h * ADrawPos.AnyPos_Scale.Y));
        return;
    }
}

// Returns true with a new bitmap, or false with ABitmap set to null; the result is assigned last,
// so a caller does not receive a half-made one. The coloured display mode has no background
// picture, whatever the options say.
bool CreatePageBkGndBitmap(int32_t AWidth, int32_t AHeight, const TrecNvx4ApplicationOptions_Page& PageOptions,
                           IGPBitmap& ABitmap)
{
    ABitmap = nullptr;
    const TrecNvx4ApplicationOptions_Page_BkImage& options = PageOptions.BkImage;
    if (AWidth <= 0 || AHeight <= 0 || GetReferences().bHighlightedDisplayMode || !options.bEnableBkGndImage)
        return false;
    QImage image;
    if (options.BkGndImageFile.isEmpty() || !image.load(options.BkGndImageFile))
        return false;
    const IGPBitmap picture = TQkGDIPlusImage::ConvertToBmp32(&image);
    IGPBitmap bitmap = TGPBitmap::Create(AWidth, AHeight);
    if (!picture || !bitmap || bitmap->GetImage().isNull())
        return false;
    // The transparency has to be put into the picture before it is drawn, because the drawing
    // below takes the pixels as they are. A factor of 1.0 stands in when the option is off.
    TQkGDIPlusImage::SetGpBitmapTransparency(picture, options.bUseTransparency ? options.Transparency : 1.0f,
                                             options.bUseTransparentColor, options.TransparentColor);
    {
        // The inner block ends the life of the graphics object before the bitmap is handed out, so
        // painting on it is finished by then.
        const IGPGraphics g = TGPGraphics::FromImage(&bitmap->GetImage(), 96, 96);
        DrawBkGndPicture(g, picture, AWidth, AHeight, options.BkGndImageDrawPos);
    }
    ABitmap = bitmap;
    return true;
}

// ===========================================================================
// Working folders
// ===========================================================================

void TrecNvx4FileLocationInfo::SetToDefault()
{
    Path_Nvxabc = ShortString_Cut(UserDocFolder_Nvxabc(), FolderMaxBytes);
    Path_Image = ShortString_Cut(UserDocFolder_Image(), FolderMaxBytes);
    Path_Pdf = ShortString_Cut(UserDocFolder_Pdf(), FolderMaxBytes);
    Path_Word = ShortString_Cut(UserDocFolder_Word(), FolderMaxBytes);
    Path_Midi = ShortString_Cut(UserDocFolder_Midi(), FolderMaxBytes);
    Path_Mp3Mp4 = ShortString_Cut(UserDocFolder_Mp3Mp4(), FolderMaxBytes);
    bExportFileUseSamePathWithNvxabc = false;
}

// Replaces each folder that does not exist, or does not fit its slot, by the fallback folder, and
// brings the others into the form CheckPath gives. The length is measured in stored bytes, not
// characters, so a path with Chinese letters reaches the limit sooner.
void TrecNvx4FileLocationInfo::Check()
{
    const QString fallback = UserDocOrProgramFolder();
    for (QString* path : {&Path_Nvxabc, &Path_Image, &Path_Pdf, &Path_Word, &Path_Midi, &Path_Mp3Mp4}) {
        const QString folder = TQkMyUtilsWindows::CheckPath(*path);
        // A folder the record cannot hold whole would be cut to another folder.
        const bool bFits = ShortString_ToBytes(folder).size() <= FolderMaxBytes;
        *path = ShortString_Cut(bFits && DirectoryExists(*path) ? folder : TQkMyUtilsWindows::CheckPath(fallback),
                                FolderMaxBytes);
    }
}

// With the shared-path option on, exports go next to the score: "/music/a.abc" gives the folder
// "/music". A score without a file name yet has no such folder, and the general score folder is
// used instead.
QString TrecNvx4FileLocationInfo::ExportPath(const QString& AOwnPath, const QString& NvxabcFileNameWithPath) const
{
    if (!bExportFileUseSamePathWithNvxabc)
        return AOwnPath;
    if (NvxabcFileNameWithPath.isEmpty())
        return Path_Nvxabc;
    return TQkMyUtilsWindows::CheckPath(QFileInfo(NvxabcFileNameWithPath).path());
}

QString TrecNvx4FileLocationInfo::GetExportPath_Image(const QString& NvxabcFileNameWithPath) const
{
    return ExportPath(Path_Image, NvxabcFileNameWithPath);
}

QString TrecNvx4FileLocationInfo::GetExportPath_Pdf(const QString& NvxabcFileNameWithPath) const
{
    return ExportPath(Path_Pdf, NvxabcFileNameWithPath);
}

QString TrecNvx4FileLocationInfo::GetExportPath_Word(const QString& NvxabcFileNameWithPath) const
{
    return ExportPath(Path_Word, NvxabcFileNameWithPath);
}

QString TrecNvx4FileLocationInfo::GetExportPath_Midi(const QString& NvxabcFileNameWithPath) const
{
    return ExportPath(Path_Midi, NvxabcFileNameWithPath);
}

void TrecNvx4FileLocationInfo::ImageTransfer(const TNvx4RawImageIO& io)
{
    // The order of this array is the order in the file, one 251-byte slot each. Six slots take 6 *
    // 251 = 1506 bytes, where the flag follows.
    QString* paths[] = {&Path_Nvxabc, &Path_Image, &Path_Pdf, &Path_Word, &Path_Midi, &Path_Mp3Mp4};
    for (int32_t k = 0; k < 6; ++k)
        io.ShortText(251 * k, FolderMaxBytes, *paths[k]);
    io.Field(1506, bExportFileUseSamePathWithNvxabc);
}

// ===========================================================================
// The application options
// ===========================================================================

void TrecNvx4ApplicationOptions::SetToDefault()
{
    Play.SetToDefault();
    General.SetToDefault();
    System.SetToDefault();
    Page.SetToDefault();
    SetOperationHintToDefault();
    ImeModeWhenStartup.SetToDefault();
    FileLocationInfo.SetToDefault();
    MakeBufferOptions.SetToDefault();
    bUseGDIWhenCreateTextPath = false;
}

void TrecNvx4ApplicationOptions::SetOperationHintToDefault()
{
    OperationHintShowModes_SetToDefault(OperationHintShowModeArray);
}

QString TrecNvx4ApplicationOptions::GetFileName()
{
    return ProgramFolder_GetFileName(QLatin1String(ApplicationOptionsFileName));
}

namespace {

// An options file that exists but does not read (another size, or no
// access) would be replaced by the defaults at the next save: it is kept
// beside the new one as "NvxOptions.cfg.bad" (an older one replaced), and
// the user is told.
void KeepUnreadableOptionsFile(const QString& AFileName)
{
    // A file that is simply absent, as on a first start, is no reason for a message and ends here.
    if (AFileName.isEmpty() || !QFileInfo(AFileName).isFile())
        return;
    const QString badFileName = AFileName + QLatin1String(ApplicationOptionsBadFileSuffix);
    // QFile::rename does not overwrite an existing file, so an older kept copy has to go first or
    // the rename would fail.
    QFile::remove(badFileName);
    const bool bKept = QFile::rename(AFileName, badFileName);
    // The user is told in both cases. If the rename failed, the message names the file in its old
    // place, where the next save writes to it.
    QStringList lines{QString::fromUtf16(ApplicationOptionsResetMessage)};
    if (bKept)
        lines << QStringLiteral("原来的程序选项文件无法读取，已改名保存为：") << badFileName;
    else
        lines << QStringLiteral("原来的程序选项文件无法读取，也无法改名保存：") << AFileName;
    TQkMyUtilsWindows::MyMultilineMessageBox_OK(QStringLiteral("程序选项"), lines);
}

} // namespace

void TrecNvx4ApplicationOptions::LoadFromFile()
{
    const QString fileName = GetFileName();
    if (!RawImage_LoadFromFile(fileName, *this))
        KeepUnreadableOptionsFile(fileName);
}

bool TrecNvx4ApplicationOptions::SaveToFile() const { return RawImage_SaveToFile(GetFileName(), *this); }

// Foreground and background of the plain mode being equal would make the score invisible, and it
// is taken as the sign of a bad record. The result describes the state found on entry, so it is
// false even when the defaults have just repaired the options. That repair resets the whole
// record, not just the two colours.
bool TrecNvx4ApplicationOptions::CheckError(bool bSetToDefaultIfError)
{
    const bool bError = Page.Color.Color_ForeGnd_NonHighlightedMode == Page.Color.Color_BackGnd_NonHighlightedMode;
    if (bError && bSetToDefaultIfError)
        SetToDefault();
    return !bError;
}

// The list keeps the lines as the user typed them, while the width is measured on the trimmed and
// unescaped names. A line that turns out blank after that stays in the list but adds no width, and
// with no names the width is 0.
void TrecNvx4ApplicationOptions::GetPartNameInfo(QStringList& PartNameStrings, float& PartNameMaxWidth) const
{
    PartNameStrings = System.GetPartNameStrings();
    PartNameMaxWidth = 0;
    for (const QString& line : PartNameStrings) {
        const QString name = ABC_UnescapeRangeOrEmpty(line, ABC_TrimRange(line, TQkRange::Create(0, static_cast<int32_t>(line.size()))));
        if (ABC_IsBlankText(name))
            continue;
        TGPRectF bounds;
        MusicFont_GetCachedTextPath_AtLT(fuPartName, name, {0, 0}, bounds, true);
        PartNameMaxWidth = std::max(PartNameMaxWidth, bounds.Width);
    }
}

void TrecNvx4ApplicationOptions::ImageTransfer(const TNvx4RawImageIO& io)
{
    Play.ImageTransfer(io.At(OffsetPlay));
    General.ImageTransfer(io.At(OffsetGeneral));
    System.ImageTransfer(io.At(OffsetSystem));
    Page.ImageTransfer(io.At(OffsetPage));
    // Each hint type takes one byte from offset 15616. The next field is at 15660, so there is
    // room for 44 types before the layout would have to change.
    for (int32_t t = 0; t < OperationHintTypeCount; ++t)
        io.Enum(OffsetOperationHints + t, OperationHintShowModeArray[t], ohosmForce + 1);
    io.Field(OffsetImeMode, ImeModeWhenStartup.Value);
    FileLocationInfo.ImageTransfer(io.At(OffsetFileLocationInfo));
    MakeBufferOptions.ImageTransfer(io.At(OffsetMakeBufferOptions));
    io.Field(OffsetUseGDIWhenCreateTextPath, bUseGDIWhenCreateTextPath);
}

// Returns false when the loaded options had to be replaced by defaults. The order matters: the
// per-run record is reset before the working folders are copied into it, so the reset cannot undo
// the copy, and CheckError runs before the copies, so they take the repaired values.
bool ApplicationOptions_LoadAtStartup()
{
    UsageInfo_LoadFromFile();
    References_SetToDefault();
    TrecNvx4ApplicationOptions& options = GetApplicationOptions();
    options.LoadFromFile();
    const bool bOk = options.CheckError(true);
    GUseGDIWhenCreateTextPath() = options.bUseGDIWhenCreateTextPath;
    GetReferences().FileLocationInfo = options.FileLocationInfo;
    return bOk;
}

// The options object is created at the first call and lives until the program ends, so the
// reference may be kept. Changes made through it are seen by later callers but reach the file only
// through SaveToFile.
TrecNvx4ApplicationOptions& GetApplicationOptions()
{
    static TrecNvx4ApplicationOptions options;
    return options;
}

// Connects lower-level code to the options through functions instead of values. The two lambdas
// look up the current setting at each call, so a later change takes effect without installing them
// again. The returned readers can be given to Foundation_SetOptionReaders to restore the earlier
// state.
TrecNvx4OptionReaders Foundation_InstallOptionReaders()
{
    return Foundation_SetOptionReaders({DocOptions_ReadUCDVIs4thDotForMeter38, DocOptions_GetDrumCharPlacement,
                                        [] { return GetApplicationOptions().General.GapForTitleBlock; },
                                        [] { return GetReferences().AWGridCoef; }});
}

// Each setter gives back the reader it replaces, and the four results fill the returned record by
// position. Their order here and in Foundation_InstallOptionReaders must match the order of the
// record's members.
TrecNvx4OptionReaders Foundation_SetOptionReaders(TrecNvx4OptionReaders AReaders)
{
    return {Meter_SetUCDVIs4thDotForMeter38Reader(std::move(AReaders.UCDVIs4thDotForMeter38)),
            TNvx4MusicFont::SetDrumCharPlacementProvider(std::move(AReaders.DrumCharPlacement)),
            DocOptions_SetTitleBlockGapReader(std::move(AReaders.TitleBlockGap)),
            DocOptions_SetAWGridCoefReader(std::move(AReaders.AWGridCoef))};
}

// ===========================================================================
// The per-run record
// ===========================================================================

TrecNvx4References& GetReferences()
{
    static TrecNvx4References references;
    return references;
}

void References_SetToDefault() { GetReferences().SetToDefault(); }

// Resets just the bar number view and leaves the rest of the per-run record, such as the display
// mode and the working folders, as it is.
void SongBarNumberView_SetToDefault() { GetReferences().SongBarNumberView.SetToDefault(); }
