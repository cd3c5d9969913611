#pragma once
// The application options: the program-wide settings that survive a restart
// (playback switches and the recording options, window state, editing and
// display switches, the part-name list, page colours and page decorations,
// the show modes of the operation hints, the input-method mode at start-up,
// the working folders and the playback-buffer options). One global record,
// stored in the program folder as "NvxOptions.cfg": a raw image of exactly
// 17,980 bytes. A file of another size is not read and the defaults stand;
// saving replaces the file only once the new image is completely written.
//
// Next to them the per-run record (display aids, highlight colours and view
// state that are never stored), the page colours with the coloured display
// mode, the page background picture and the header and footer macros.
//
// Everything here is for the main thread.

#include "MyUtils.GDIPlus.Graphics.h"
#include "MyUtils.GDIPlus.Types.h"
#include "MyUtils.Range.h"
#include "Nvx4.Basic.DocOptions.h"
#include "Nvx4.Basic.PlayOptions.h"
#include "Nvx4.Basic.RawImage.h"
#include "Nvx4.Basic.Types.h"

#include <QPoint>
#include <QSize>
#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <functional>

inline constexpr char ApplicationOptionsFileName[] = "NvxOptions.cfg";

// Fixed texts of the image: 301 UTF-16 units (300 characters), 5,001 units
// (5,000 characters); folders and short names are length-prefixed GB18030.
constexpr int32_t CharArray1Units = 301;
constexpr int32_t CharArray2Units = 5001;
constexpr int32_t FolderMaxBytes = 250;

// ---------------------------------------------------------------------------
// Enumerations of the options (one byte each, values in this order)
// ---------------------------------------------------------------------------

enum TPlayIndicatorShape : uint8_t { pisLineLong, pisLineShort, pisArrowUp, pisArrowDown, pisCircle };
enum TPlayIndicatorWidthType : uint8_t { piwtFat, piwtNormal, piwtNarrow };
enum TScreenAreaRangeForRecording : uint8_t { sarrMinimize, sarrScoreArea, sarrMainWindow };
enum TRightDotPosType : uint8_t { rdptAuto, rdptCenter, rdptFixed };
enum TNvx5ResType : uint8_t { rtLow, rtMiddle, rtHigh, rtVeryHigh, rtCustom };
enum TPageBkGndBmpDrawPosType : uint8_t {
    bbdtLefTop,
    bbdtLefBottom,
    bbdtRightTop,
    bbdtRightBottom,
    bbdtLeftMiddle,
    bbdtRightMiddle,
    bbdtTopMiddle,
    bbdtBottomMiddle,
    bbdtCenter,
    bbdtStretch,
    bbdtTitle,
    bbdtAny
};
enum TPageSignMarkerDrawPos : uint8_t {
    ssdpRightTop,
    ssdpRightMiddle,
    ssdpRightBottom,
    ssdpMiddleTop,
    ssdpMiddleMiddle,
    ssdpMiddleBottom,
    ssdpLefTop,
    ssdpLeftMiddle,
    ssdpLefBottom
};

// The elements coloured by the coloured display mode.
enum TNvx5ScoreElementTypeForHilightedMode : uint8_t {
    setBackGnd,
    setTitleBlock_Title,
    setMelody,
    setLyric,
    setText,
    setTitleBlock_Other,
    setSinglePart_AccompMelody,
    setSinglePart_OftenSymbol,
    setSinglePart_OtherSymbol,
    setSinglePart_Lyric_XiFen_2,
    setSinglePart_Lyric_XiFen_3,
    setMultiParts_4Parts_2,
    setMultiParts_4Parts_3,
    setMultiParts_4Parts_4
};
constexpr int32_t ScoreElementTypeForHilightedModeCount = setMultiParts_4Parts_4 + 1;

// When an operation hint shows: every time, once per run, never (answering
// its default), or every time without the choice to silence it.
enum TNvx4OperationHintOption_ShowMode : uint8_t { ohosmAlways, ohosmOnce, ohosmNever, ohosmForce };

// The numbered confirmations and notices of the commands.
enum TNvx4OperationHintType : uint8_t {
    ofhtCheckHealthWhenExport,
    ofhtCheckJustifyHorzAllWhenExport,
    ofhtCheckIfModifiedWhenExport,
    ofhtPrint_Before,
    ofhtExportToImage_Before,
    ofhtExportToImage_After,
    ofhtExportToPdf_Before,
    ofhtExportToPdf_After,
    ofhtExportToWord_Before,
    ofhtExportToWord_After,
    ofhtExportToClipboard_Before,
    ofhtExportToClipboard_After,
    ofhtExportToMidi_Before,
    ofhtExportToMidi_After,
    ofhtChineseCharEntered,
    ofhtInsertReturnAfterNote,
    ofhtConvertSelectionToTwoBranches,
    ofhtRestoreSystemToSinglePart,
    ofhtTitleBlockAsPageSymbolAdded,
    ofhtAddArcToFitLyric,
    ofhtAddAttachBranch,
    ofhtAttachFangZiAdded,
    ofhtLineLockButtonPressed,
    ofhtAddLyricVerse_Invalid,
    ofhtAddLyricVerse_Before,
    ofhtAddLyricVerse_FromRestNote,
    ofhtAddLyricVerse_PasteAsAttachBranch,
    ofhtAddLyricVerse_SelectionToAttachBranch,
    ofhtCorrectABCText,
    ofhtDragAttachments,
    ofhtAfterExtractPart,
    ofhtLongTimeNoSave,
    ofhtBigDoc,
    ofhtExportToMp3Mp4_Before,
    ofhtExportToMp3Mp4_After,
    ofhtVerseCountGreaterThanOne,
    ofhtChangeTempoWhenExitPlay,
    ofhtAudioInputDeviceWaringWhenMp3Mp4,
    ofhtMultiExports_After,
    ofhtImportMidi_After,
    ofhtShowPlayWindow,
    ofhtOnlineOCR
};
constexpr int32_t OperationHintTypeCount = ofhtOnlineOCR + 1;

// The recording support's choice of a video codec on this machine, the
// default of VideoCodecIndex; the playback area installs it. Without it 0.
// Answers the provider it replaces.
using TNvx4IntegerProvider = std::function<int32_t()>;
TNvx4IntegerProvider ApplicationOptions_SetVideoCodecProvider(TNvx4IntegerProvider AProvider);

// ---------------------------------------------------------------------------
// Play
// ---------------------------------------------------------------------------

struct TrecApplicationOptions_DirectMusic {
    int32_t ReverbType = 2;
    int32_t VolumeAdjustType = 2;
    int32_t LatencyType = 0;

    void SetToDefault() { *this = TrecApplicationOptions_DirectMusic(); }
    void ImageTransfer(const TNvx4RawImageIO& io);
};

struct TrecApplicationOptions_PlayIndicator {
    TPlayIndicatorShape Shape = pisLineLong;
    TPlayIndicatorWidthType WidthType = piwtNormal;
    TGPColor Color = MakeGPColor(96, 0xFF, 0, 0);

    void SetToDefault() { *this = TrecApplicationOptions_PlayIndicator(); }
    // In digit widths: lines 1.5, 1.0, 0.3 (fat, normal, narrow), arrows and
    // the circle 2.0, 1.5, 1.0.
    float GetWidth() const;
    void ImageTransfer(const TNvx4RawImageIO& io);
};

// The screen recording and video export.
struct TrecApplicationOptions_Record {
    bool bDrawFrameOfCaptureArea;
    bool bEnableDynamicLogo;
    bool bNormalizeWaveVolume;
    TScreenAreaRangeForRecording ScreenAreaRangeForRecording;
    int32_t FPS;
    int32_t RecordScreenQuality;
    int32_t VideoCodecIndex;
    bool bEnabledCoverForMp4;
    bool bUseSongTitleAsCoverTitle;
    QString Mp4CoverText_Author; // GB18030, at most 250 bytes
    QString Mp4CoverText_Intro;
    QString Mp4CoverText_Title;
    bool bEnabledCursor;
    bool bEnabledWaterMarkTextForMp4;
    QString WaterMarkTextForMp4; // at most 300 characters
    TGPColor ColorForWaterMarkText;
    QString Path_FFmpeg; // GB18030, at most 250 bytes

    TrecApplicationOptions_Record() { SetToDefault(); }
    void SetToDefault();
    // FPS outside 1..15 becomes 5, a quality above 10 becomes 8, and the
    // FFmpeg folder is normalised.
    void Check();
    // Check, then the FFmpeg folder.
    QString GetFFmpegPath();
    // The folder and the program name; empty while no folder is set.
    QString GetFFmpegFileNameWithPath();
    // Empty stays empty; otherwise a folder with a trailing "/", a path that
    // names the program itself ("…/ffmpeg.exe", or an existing file) giving
    // its folder.
    static QString FFmpegPath_Normalize(const QString& APath);
    void ImageTransfer(const TNvx4RawImageIO& io);
};

struct TrecApplicationOptions_PlayAdvancedOptions {
    TrecApplicationOptions_DirectMusic DirectMusic;
    TrecApplicationOptions_PlayIndicator Indicator;
    TrecApplicationOptions_Record aRecord;

    void SetToDefault();
    void ImageTransfer(const TNvx4RawImageIO& io);
};

struct TrecApplicationOptions_Play {
    bool bSoundAfterInsertSingleNote = true;
    bool bLimitTransposeRange = false;
    bool bHideAuxInfoWhenPlay = true;
    bool bComplexPlaySymbolAsAuxInfo = true;
    bool bLetIndicatorMiddleWhenPlay = false;
    bool bRealTimeUpdateIndicator = true;
    bool bUseDirectMusic = true;
    bool bOnlyRootNoteWhenPlayShouFengQinChord = false;
    TrecApplicationOptions_PlayAdvancedOptions AdvancedOptions;

    void SetToDefault() { *this = TrecApplicationOptions_Play(); }
    void ImageTransfer(const TNvx4RawImageIO& io);
};

// ---------------------------------------------------------------------------
// General
// ---------------------------------------------------------------------------

struct TrecNvx4ApplicationOptions_LastStatus_MainForm {
    bool bMaximized = false;
    QPoint Pos{-1, -1};
    QSize Size{0, 0};
    bool bShowPanel = GetDefaultValueForShowPanel();
    bool bPanelPosIsRight = GetDefaultValueForPanelPosIsRight();
    bool bToggleToHealthCheck = GetDefaultValueForToggleToHealthCheck();

    static bool GetDefaultValueForShowPanel() { return true; }
    static bool GetDefaultValueForPanelPosIsRight() { return false; }
    static bool GetDefaultValueForToggleToHealthCheck() { return false; }
    void SetToDefault() { *this = TrecNvx4ApplicationOptions_LastStatus_MainForm(); }
    void ImageTransfer(const TNvx4RawImageIO& io);
};

struct TrecNvx4ApplicationOptions_LastStatus_FloatToolForm {
    bool bShow = GetDefaultValueForShow();
    QPoint Pos{-1, -1};

    static bool GetDefaultValueForShow() { return true; }
    void SetToDefault() { *this = TrecNvx4ApplicationOptions_LastStatus_FloatToolForm(); }
    void ImageTransfer(const TNvx4RawImageIO& io);
};

struct TrecNvx4ApplicationOptions_WindowsPosAndSize {
    bool bKeepLastWindowPosAndSizeWhenStartup = true;
    TrecNvx4ApplicationOptions_LastStatus_MainForm LastStatus_MainForm;
    bool bShowStartWorkWindowWhenStartup = true;
    TrecNvx4ApplicationOptions_LastStatus_FloatToolForm LastStatus_FloatToolForm;

    void SetToDefault() { *this = TrecNvx4ApplicationOptions_WindowsPosAndSize(); }
    void ImageTransfer(const TNvx4RawImageIO& io);
};

struct TrecNvx4ApplicationOptions_KeyDefine {
    bool bToggleDVGroupIsTAB = false;
    bool bUseOldToggleDVGroupOrder = false;
    bool bNoteKeysHaveFourOctave = false;

    void SetToDefault() { *this = TrecNvx4ApplicationOptions_KeyDefine(); }
};

// The resolution of an image export.
struct TrecNvx5ResInfo {
    TNvx5ResType ResType = rtMiddle;
    float DPIOfCustum = 72;
    TGPSizeF PageSize{210, 297};

    // Initialize(rtMiddle, 72) on an A4 page.
    void SetToDefault() { *this = TrecNvx5ResInfo(); }
    void Initialize(TNvx5ResType AResType, float ADPIOfCustom);
    // 96, 150, 300, 600 or the custom DPI; 72 for another type.
    float GetDPI() const;
    // The page size in pixels at GetDPI.
    TGPSizeF GetPixelSize() const;
    // The custom DPI held in 72..1200.
    void CheckDPIOfCustom();
    void ImageTransfer(const TNvx4RawImageIO& io);
};

struct TrecNvx4FormInfo_SelectFormatAndRes {
    // 0 png, 1 png with a transparent background, 2 gif, 3 jpg, 4 bmp, 5 tif.
    int32_t FileFormat = 0;
    TrecNvx5ResInfo ResInfo;

    void SetToDefault() { *this = TrecNvx4FormInfo_SelectFormatAndRes(); }
    // ".png", ".gif", ".jpg", ".bmp", ".tif"; "." for another format.
    QString GetExtNameFromFileFormat() const;
    void ImageTransfer(const TNvx4RawImageIO& io);
};

struct TrecNvx4ApplicationOptions_General {
    bool bHideAuxInfoWhenStartup;
    TrecNvx4ApplicationOptions_WindowsPosAndSize LastWindowsState;
    TNvx4ViewScaleLevel ViewScaleLevelWhenStartup;
    TrecNvx4ApplicationOptions_KeyDefine KeyDefine;
    bool bPopupMenuForDVGroupShortCutKey;
    bool bAutoInsertBarline;
    bool bFontSizeUnitIsPoint_WhenDisplay;
    bool bFangZiAlwaysOcupy;
    bool bFangZiUseOldStyle;
    TRightDotPosType RightDotPos;
    bool bUseSmallAcciental;
    bool bFangZiCanEndsWithMoreTypeBarline;
    bool bDynamicMoreBigger;
    bool bNoFolderWhenExport;
    bool bInclucdeBkgndWhenExportEmf;
    bool bModifyOffsetWhenLocalPrint;
    TrecNvx4FormInfo_SelectFormatAndRes DefaultParamsForExportImage;
    float ScaleForKeyAndMeter;
    float ScaleForTempo;
    float GapForTitleBlock; // mm
    bool bShowHint;
    QString DefaultTemplate; // at most 300 characters

    TrecNvx4ApplicationOptions_General() { SetToDefault(); }
    void SetToDefault();
    // By the width of the primary screen in millimetres: more than three A4
    // widths 200 %, more than two 150 %, else 100 %.
    static TNvx4ViewScaleLevel GetDefaultViewScaleLevelWhenStartup();
    void ImageTransfer(const TNvx4RawImageIO& io);
};

// ---------------------------------------------------------------------------
// System
// ---------------------------------------------------------------------------

struct TrecNvx4ApplicationOptions_System {
    TNvx4AttachBraceStyle DefaultBraceStyle;
    // One part name a line, each ending in CR LF; at most 5,000 characters.
    QString PartNameList;
    std::array<int32_t, 16> Voices{};

    TrecNvx4ApplicationOptions_System() { SetToDefault(); }
    void SetToDefault();
    // The lines of PartNameList without the blank ones, as stored.
    QStringList GetPartNameStrings() const;
    void ImageTransfer(const TNvx4RawImageIO& io);
};

// ---------------------------------------------------------------------------
// Page: colours, background picture, watermark, header and footer, sign marker
// ---------------------------------------------------------------------------

// One colour scheme of the coloured display mode.
struct TrecNvx5HighlightedModeColorGroup {
    std::array<TGPColor, ScoreElementTypeForHilightedModeCount> Colors{};
    bool XiFen_TitleBlock = true;
    bool XiFen_Melody = true;
    bool XiFen_Lyric = true;
    bool XiFen_Part = true;
};

struct TrecNvx4ApplicationOptions_Page_Color {
    static constexpr int32_t GroupCount = 4;
    static constexpr int32_t ElementNameMaxBytes = 32;

    TGPColor Color_BackGnd_NonHighlightedMode;
    TGPColor Color_ForeGnd_NonHighlightedMode;
    TGPColor Color_SongName_NonHighlightedMode;
    TGPColor Color_Lyrics_NonHighlightedMode;
    int32_t HighlightedMode_ColorGroupIndex;
    bool HighlightedMode_bBackGndIsGradientFill;
    std::array<QString, ScoreElementTypeForHilightedModeCount> HighlightedMode_ScoreElementTypeArray_Name;
    std::array<TrecNvx5HighlightedModeColorGroup, GroupCount> HighlightedMode_ColorGroups{};

    TrecNvx4ApplicationOptions_Page_Color() { SetToDefault(); }
    void SetToDefault();
    void HighlightModeColor_SetToDefault();
    void NonHighlightModeColor_SetToDefault();

    // The colours in force: the current group's in the coloured display mode
    // (the per-run flag), else the normal ones.
    TGPColor GetColor_BackGnd() const;
    TGPColor GetColor_ForeGnd() const;
    TGPColor GetColor_PageNumber() const;
    TGPColor GetColor_TitleBlock_Title() const;
    TGPColor GetColor_TitleBlock_Other() const;
    TGPColor GetColor_WaterMark() const;

    TGPColor NonHighlightedMode_GetColor_BackGnd() const { return Color_BackGnd_NonHighlightedMode; }
    TGPColor NonHighlightedMode_GetColor_ForeGnd() const { return Color_ForeGnd_NonHighlightedMode; }
    TGPColor NonHighlightedMode_GetColor_Lyrics() const { return Color_Lyrics_NonHighlightedMode; }
    TGPColor NonHighlightedMode_GetColor_TitleSongName() const { return Color_SongName_NonHighlightedMode; }
    // The song-name and foreground colours half and half.
    TGPColor NonHighlightedMode_GetColor_TitleOther() const;
    void NonHighlightedMode_SetColor_BackGnd(TGPColor AColor) { Color_BackGnd_NonHighlightedMode = AColor; }
    void NonHighlightedMode_SetColor_ForeGnd(TGPColor AColor) { Color_ForeGnd_NonHighlightedMode = AColor; }
    void NonHighlightedMode_SetColor_Lyrics(TGPColor AColor) { Color_Lyrics_NonHighlightedMode = AColor; }
    void NonHighlightedMode_SetColor_TitleSongName(TGPColor AColor) { Color_SongName_NonHighlightedMode = AColor; }

    // 0 (transparent) while the group index is outside 0..3.
    TGPColor HighlightedMode_GetColor(TNvx5ScoreElementTypeForHilightedMode AElementType) const;
    // Ignored while the group index is outside 0..3.
    void HighlightedMode_SetColor(TNvx5ScoreElementTypeForHilightedMode AElementType, TGPColor AColor);
    int32_t HighlightedMode_GetGourpIndex() const { return HighlightedMode_ColorGroupIndex; }
    // Ignored outside 0..3.
    void HighlightedMode_SetGroupIndex(int32_t AIndex);
    bool HighlightedMode_GetBackGndIsGradientFill() const { return HighlightedMode_bBackGndIsGradientFill; }
    void HighlightedMode_SetBackGndIsGradientFill(bool AValue) { HighlightedMode_bBackGndIsGradientFill = AValue; }
    // The flags of the current group (false, and ignored, without one).
    bool HighlightedMode_GetXiFen_Lyric() const { return GetXiFen(&TrecNvx5HighlightedModeColorGroup::XiFen_Lyric); }
    bool HighlightedMode_GetXiFen_Melody() const { return GetXiFen(&TrecNvx5HighlightedModeColorGroup::XiFen_Melody); }
    bool HighlightedMode_GetXiFen_Part() const { return GetXiFen(&TrecNvx5HighlightedModeColorGroup::XiFen_Part); }
    bool HighlightedMode_GetXiFen_TitleBlock() const
    {
        return GetXiFen(&TrecNvx5HighlightedModeColorGroup::XiFen_TitleBlock);
    }
    void HighlightedMode_SetXiFen_Lyric(bool AValue) { SetXiFen(&TrecNvx5HighlightedModeColorGroup::XiFen_Lyric, AValue); }
    void HighlightedMode_SetXiFen_Melody(bool AValue)
    {
        SetXiFen(&TrecNvx5HighlightedModeColorGroup::XiFen_Melody, AValue);
    }
    void HighlightedMode_SetXiFen_Part(bool AValue) { SetXiFen(&TrecNvx5HighlightedModeColorGroup::XiFen_Part, AValue); }
    void HighlightedMode_SetXiFen_TitleBlock(bool AValue)
    {
        SetXiFen(&TrecNvx5HighlightedModeColorGroup::XiFen_TitleBlock, AValue);
    }

    // The colours of the score elements in the coloured display mode.
    TGPColor HighlightedMode_GetColor_Barline() const;
    TGPColor HighlightedMode_GetColor_Brace() const;
    // By verse number 0, 1, 2, ...: verses 2 and 3 of every three their own
    // colours when the group tells lyrics apart.
    TGPColor HighlightedMode_GetColor_Lyric(int32_t LyricVerseNumber) const;
    TGPColor HighlightedMode_GetColor_MultiPart(int32_t PartsCount, int32_t PartIndex) const;
    TGPColor HighlightedMode_GetColor_Melody() const;
    TGPColor HighlightedMode_GetColor_Text() const;
    TGPColor HighlightedMode_GetColor_SinglePart_AccompMelody() const;
    TGPColor HighlightedMode_GetColor_SinglePart_FingerSymbol() const;
    TGPColor HighlightedMode_GetColor_SinglePart_OftenSymbol() const;
    TGPColor HighlightedMode_GetColor_SinglePart_OtherSymbol() const;

    void ImageTransfer(const TNvx4RawImageIO& io);

private:
    using TXiFenFlag = bool TrecNvx5HighlightedModeColorGroup::*;
    const TrecNvx5HighlightedModeColorGroup* CurrentGroup() const;
    TrecNvx5HighlightedModeColorGroup* CurrentGroup();
    bool GetXiFen(TXiFenFlag AFlag) const;
    void SetXiFen(TXiFenFlag AFlag, bool AValue);
};

struct TrecPageBkGndBmpDrawPosInfo {
    TPageBkGndBmpDrawPosType AType = bbdtStretch;
    TGPPointF AnyPos_Pos{0, 0};
    TGPPointF AnyPos_Scale{1, 1};

    void SetToDefault() { *this = TrecPageBkGndBmpDrawPosInfo(); }
    void ImageTransfer(const TNvx4RawImageIO& io);
};

struct TrecNvx4ApplicationOptions_Page_BkImage {
    bool bEnableBkGndImage;
    QString BkGndImageFile;
    TrecPageBkGndBmpDrawPosInfo BkGndImageDrawPos;
    bool bUseTransparency;
    float Transparency;
    bool bUseTransparentColor;
    TColor TransparentColor;

    TrecNvx4ApplicationOptions_Page_BkImage() { SetToDefault(); }
    // The picture "image/BG01.png" of the program folder, stretched, opaque.
    void SetToDefault();
    void ImageTransfer(const TNvx4RawImageIO& io);
};

struct TrecNvx4ApplicationOptions_Page_WaterMark {
    bool bEnable;
    QString Text;
    TGPColor Color;

    TrecNvx4ApplicationOptions_Page_WaterMark() { SetToDefault(); }
    void SetToDefault();
    QString GetText() const { return Text; }
    // At most 300 characters are kept.
    void SetText(const QString& AText);
    void ImageTransfer(const TNvx4RawImageIO& io);
};

struct TrecNvx4ApplicationOptions_Page_HeadAndFoot {
    bool bEnable;
    QString Text;

    TrecNvx4ApplicationOptions_Page_HeadAndFoot() { SetToDefault(); }
    void SetToDefault();
    QString GetText() const { return Text; }
    void SetText(const QString& AText);
    // The template with its macros replaced: {TotalPages}, {PageNumber},
    // {FileName}, {SongName} (any case) and {PageNumber+N}. A macro that
    // gives nothing (unknown, or an empty name) stays as written, braces
    // included; an unclosed "{" leaves the rest as written.
    static QString GetRealTextFromInitText(const QString& InitText, int32_t TotalPages, int32_t PageIndex,
                                           const QString& FileName, const QString& SongName);
    void ImageTransfer(const TNvx4RawImageIO& io);
};

struct TrecNvx4ApplicationOptions_Page_SignMarker {
    bool bEnable;
    QString ImageFile;
    TPageSignMarkerDrawPos DrawPos;
    float Scale;

    TrecNvx4ApplicationOptions_Page_SignMarker() { SetToDefault(); }
    // The picture "image/落款1.png" of the program folder at the bottom right.
    void SetToDefault();
    QString GetImageFile() const { return ImageFile; }
    void SetImageFile(const QString& AFileName);
    void ImageTransfer(const TNvx4RawImageIO& io);
};

struct TrecNvx4ApplicationOptions_Page {
    TrecNvx4ApplicationOptions_Page_Color Color;
    TrecNvx4ApplicationOptions_Page_BkImage BkImage;
    TrecNvx4ApplicationOptions_Page_WaterMark WaterMark;
    TrecNvx4ApplicationOptions_Page_HeadAndFoot HeadAndFoot;
    TrecNvx4ApplicationOptions_Page_SignMarker SignMarker;

    void SetToDefault();
    void ImageTransfer(const TNvx4RawImageIO& io);
};

// The page background of the normal display mode as an AWidth x AHeight
// pixel bitmap: the picture with its transparency, placed as the options
// say. false (no bitmap) for an empty size, in the coloured display mode,
// while the picture is switched off or when it cannot be loaded.
bool CreatePageBkGndBitmap(int32_t AWidth, int32_t AHeight, const TrecNvx4ApplicationOptions_Page& PageOptions,
                           IGPBitmap& ABitmap);

// ---------------------------------------------------------------------------
// Working folders and the start-up input mode
// ---------------------------------------------------------------------------

struct TrecNvx4ImeModeWhenStartup {
    int32_t Value = 1;

    void SetToDefault() { Value = 1; }
};

// The last folders of each kind of file, every one ending in "/" (GB18030,
// at most 250 bytes each).
struct TrecNvx4FileLocationInfo {
    QString Path_Nvxabc;
    QString Path_Image;
    QString Path_Pdf;
    QString Path_Word;
    QString Path_Midi;
    QString Path_Mp3Mp4;
    bool bExportFileUseSamePathWithNvxabc = false;

    TrecNvx4FileLocationInfo() { SetToDefault(); }
    // The user-document sub-folders of the program folder.
    void SetToDefault();
    // A folder that does not exist, or that is longer than the record holds
    // (250 bytes), becomes the user-document folder, or the program folder
    // when that is missing too.
    void Check();
    // The export folder of a kind: its own, or with the same-folder switch
    // the folder of the given document (Path_Nvxabc without one).
    QString GetExportPath_Image(const QString& NvxabcFileNameWithPath) const;
    QString GetExportPath_Pdf(const QString& NvxabcFileNameWithPath) const;
    QString GetExportPath_Word(const QString& NvxabcFileNameWithPath) const;
    QString GetExportPath_Midi(const QString& NvxabcFileNameWithPath) const;
    void ImageTransfer(const TNvx4RawImageIO& io);

private:
    QString ExportPath(const QString& AOwnPath, const QString& NvxabcFileNameWithPath) const;
};

// ---------------------------------------------------------------------------
// The application options
// ---------------------------------------------------------------------------

struct TrecNvx4ApplicationOptions {
    static constexpr int32_t ImageSize = 17980;

    TrecApplicationOptions_Play Play;
    TrecNvx4ApplicationOptions_General General;
    TrecNvx4ApplicationOptions_System System;
    TrecNvx4ApplicationOptions_Page Page;
    std::array<TNvx4OperationHintOption_ShowMode, OperationHintTypeCount> OperationHintShowModeArray{};
    TrecNvx4ImeModeWhenStartup ImeModeWhenStartup;
    TrecNvx4FileLocationInfo FileLocationInfo;
    TrecNvx5MakeBufferOptions MakeBufferOptions;
    bool bUseGDIWhenCreateTextPath = false;

    TrecNvx4ApplicationOptions() { SetToDefault(); }
    void SetToDefault();
    void SetOperationHintToDefault();
    // "NvxOptions.cfg" of the program folder; empty while it is not set.
    static QString GetFileName();
    // The defaults, then the file when it is exactly one image long. A file
    // that exists but does not read is renamed with the suffix ".bad" (so no
    // later save overwrites the user's settings) and the message handler
    // says so.
    void LoadFromFile();
    // The image to "NvxOptions.cfg"; the old file is replaced only once the
    // new one is completely written. false when it could not be written.
    bool SaveToFile() const;
    // In error when the normal foreground and background colours are equal;
    // then with bSetToDefaultIfError every option goes back to its default.
    // true when there was no error.
    bool CheckError(bool bSetToDefaultIfError);
    // The part names (blank lines left out) and the widest of them, trimmed
    // and unescaped, in the part-name font on the current drawing target.
    void GetPartNameInfo(QStringList& PartNameStrings, float& PartNameMaxWidth) const;
    void ImageTransfer(const TNvx4RawImageIO& io);
};

// The suffix an options file that could not be read is kept under.
inline constexpr char ApplicationOptionsBadFileSuffix[] = ".bad";

// What the main window tells when the loaded options failed their check.
inline constexpr char16_t ApplicationOptionsResetMessage[] = u"读取程序选项出现错误，已经将程序选项恢复为缺省值.";

// The start-up of these records, in the main window's order: the usage
// record is loaded, the per-run record set to its defaults, the options
// loaded and checked (reset when in error), the text-path switch of the
// drawing layer and the per-run folders taken from them. false when the
// options were reset; the caller then shows ApplicationOptionsResetMessage.
bool ApplicationOptions_LoadAtStartup();

// The application options (main thread only).
TrecNvx4ApplicationOptions& GetApplicationOptions();

// The readers through which the units of the foundation below the options
// see them: the 3/8 meter rule and the placement of drum characters read the
// document options; the document options read the title-block gap of the
// application options and the advance-width grid of the per-run record.
struct TrecNvx4OptionReaders {
    TNvx4BoolOptionReader UCDVIs4thDotForMeter38;
    TNvx4DrumCharPlacementProvider DrumCharPlacement;
    TNvx4SingleOptionReader TitleBlockGap;
    TNvx4SingleOptionReader AWGridCoef;
};
// Installs the foundation's option readers; start-up calls it before
// anything reads an option (and the tests' scope around each test).
// Answers the readers installed before.
TrecNvx4OptionReaders Foundation_InstallOptionReaders();
// Installs the given readers (an empty one removes its reader) and answers
// those it replaces: puts back what an install replaced.
TrecNvx4OptionReaders Foundation_SetOptionReaders(TrecNvx4OptionReaders AReaders);

// ---------------------------------------------------------------------------
// The per-run record (never stored)
// ---------------------------------------------------------------------------

// The bar-number overlay of the custom play-order dialog.
struct TrecNvx4References_SongBarNumberView {
    bool bShow = false;
    bool bSmallStyle = true;
    TQkRange SystemMeasureRange = TQkRange::Invalid();
    bool bHighlightRepeatSymbols = false;

    // Off: not shown, small style, no range, no emphasis.
    void SetToDefault() { *this = TrecNvx4References_SongBarNumberView(); }
};

// Whether inserting and deleting notes moves the lyrics with them; automatic
// decides by the document.
enum TNvx4LyricLockMode : uint8_t { llmAuto, llmYes, llmNo };

struct TrecNvx4References {
    // With the recording option bEnabledCoverForMp4, playback adds the
    // count-in; the play window clears it.
    bool bExtraCountIn = false;
    int32_t Reserved = 0;
    TGPColor HighlightColor_Back = MakeGPColor(128, 0, 0, 0xFF);
    TGPColor HighlightColor_Fore = 0xFFF0F8FFu;
    // Gaps between and around pages in the score view, mm.
    float PageGapX = 5.0f;
    float PageGapY = 5.0f;
    // The advance-width grid step in digit widths.
    float AWGridCoef = 0.25f;
    TrecNvx4References_AuxInfo AuxInfo;
    // View switches of the editing window, which gives them their roles.
    std::array<bool, 4> ViewSwitches1{false, true, true, true};
    // 0 the verses the range includes, 1 every verse, other values none.
    uint8_t LyricVerseScope = 0;
    // The open document is of the newer file version: the title block's
    // default font size is 16 instead of 13.
    bool bTitleBlockLargeFont = true;
    // The working copy of the folders, taken from the options at start-up.
    TrecNvx4FileLocationInfo FileLocationInfo;
    // The coloured display mode the page colours follow.
    bool bHighlightedDisplayMode = false;
    TrecNvx4References_SongBarNumberView SongBarNumberView;
    std::array<bool, 3> ViewSwitches2{true, true, true};
    // Automatic at start and whenever a document is loaded.
    TNvx4LyricLockMode LyricLockMode = llmAuto;
    // Pages side by side in the score view; 0 lets the view choose.
    int32_t PageColumnCount = 0;
    // Typed notes are matched against the duration-group patterns.
    bool bDVGroupPatternMatching = true;
    // The two conditions handed to the duration grouping.
    bool bAllNotesMustBe4th = false;
    bool bStartAtFullBeat = false;
    // The play window: where it stood last in this run ((0, 0) until it was
    // placed), whether the notice about the score's play marks was shown,
    // and whether the hint about a missing initial tempo may show (again
    // after each document load).
    QPoint PlayWindowPos{0, 0};
    bool bPlayWindow_ComplexPlayNoticeShown = false;
    bool bPlayWindow_NoInitTempoHintArmed = true;

    void SetToDefault() { *this = TrecNvx4References(); }
};

// The per-run record (main thread only); see GetApplicationOptions for the
// readers its first call installs.
TrecNvx4References& GetReferences();
void References_SetToDefault();
// The bar-number overlay of the per-run record set off.
void SongBarNumberView_SetToDefault();
