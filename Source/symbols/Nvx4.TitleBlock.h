#pragma once
// The title block on the page: the seven texts of a song's title buffer
// (Nvx4.ABC.SectionTitle) laid out as seven lines in a layout rectangle,
// each at its line position from the rectangle's top and aligned left,
// centred or right in its font usage. Texts are drawn as text-symbol texts
// (Nvx4.Symbol.Text), so a title line may hold tempo marks, keys, notes and
// the other rich elements. Two lines have their own forms:
//
//     Title = {我的歌}              letter-spaced to a fifth of the width
//     WordsByAndMusicBy = {甲,乙}    a column of names, each with its label
//     WordsByAndMusicBy = {{甲,乙}作词,丙}   two words-by names sharing a label
//
// The credits labels default to "词", "曲", "唱" and "谱". The title-block
// page symbol, the model and the title-block dialogs lay title blocks out
// here. Millimetres, y down; paths are measured on the current drawing
// target.

#include "MyUtils.GDIPlus.Graphics.h"
#include "MyUtils.GDIPlus.Types.h"
#include "MyUtils.Range.h"
#include "Nvx4.ABC.SectionTitle.h"
#include "Nvx4.Basic.Types.h"

#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <vector>

enum TNvx4TitleBlockTextHorzAlign : uint8_t { tbthaNone, tbthaLeft, tbthaMiddle, tbthaRight };
// Which part of a line's item stands at its line position. Baseline and
// descent are placed like the bottom; no title line uses them.
enum TNvx4TitleBlockTextLineAlign : uint8_t { tbtlaTop, tbtlaMiddle, tbtlaBaseline, tbtlaDescent, tbtlaBottom };

// The seven lines of a title block.
constexpr int TitleBlockLineCount = SectionTitleTextItemCount;
// One path per line (null for a line that draws nothing).
using TNvx4TitleBlockLinePaths = std::array<IGPGraphicsPath, TitleBlockLineCount>;
// One rectangle per line's item (empty for a line that draws nothing).
using TNvx4TitleBlockItemRects = std::array<TGPRectF, TitleBlockLineCount>;

// The default credits labels: words, music, singer, score.
const QStringList& TitleBlock_DefaultCreditLabels();

// A label beside the lines LineRange of a name column.
struct TrecNvx4AfterTextChord {
    QString Text;
    TQkRange LineRange;

    void Initalize(const QString& AText, const TQkRange& ALineRange);
    // No character above a blank.
    bool IsEmpty() const;
};

// The credits layouts the title-block dialog offers.
enum TrecNvx4TitelBlockTextItemType : uint8_t {
    tbtitInvalid,
    tbtitNormalText,
    tbtitTwo_One,
    tbtitTwo_Two,
    tbtitThree_One,
    tbtitThree_Two,
    tbtitThree_Three,
    tbtitFour_Four
};

// The credits as the dialog edits them: the names and their labels ("ID"
// texts) of the layout aType; the fields of other layouts stay empty.
struct TrecNvx4TitelBlockText_WordsByAndMusicBy {
    TrecNvx4TitelBlockTextItemType aType = tbtitInvalid;
    QString NormalText_Text;
    // Two names sharing one label over both lines.
    QString Two_One_WordsByAndMusicBy1, Two_One_WordsByAndMusicBy2, Two_One_ID_WordsByAndMusicBy;
    QString Two_Two_WordsBy, Two_Two_MusicBy, Two_Two_ID_WordsBy, Two_Two_ID_MusicBy;
    // Three names sharing one label over three lines.
    QString Three_One_WordsByAndMusicBy1, Three_One_WordsByAndMusicBy2, Three_One_WordsByAndMusicBy3,
        Three_One_ID_WordsByAndMusicBy;
    // Two words-by names sharing the first label, the music-by name with the second.
    QString Three_Two_WordsBy1, Three_Two_WordsBy2, Three_Two_MusicBy, Three_Two_ID_WordsBy, Three_Two_ID_MusicBy;
    QString Three_Three_WordsBy, Three_Three_MusicBy, Three_Three_SingBy, Three_Three_ID_WordsBy,
        Three_Three_ID_MusicBy, Three_Three_ID_SingBy;
    QString Four_Four_WordsBy, Four_Four_MusicBy, Four_Four_SingBy, Four_Four_ScoreBy, Four_Four_ID_WordsBy,
        Four_Four_ID_MusicBy, Four_Four_ID_SingBy, Four_Four_ID_ScoreBy;

    void SetToDefault() { *this = TrecNvx4TitelBlockText_WordsByAndMusicBy(); }
    void Initialize_NormalText(const QString& AText);
    // The default labels "词" and "曲".
    void Initialize_Two_Two(const QString& AWordsBy, const QString& AMusicBy);
    // The default labels "词", "曲" and "唱".
    void Initialize_Three_Three(const QString& AWordsBy, const QString& AMusicBy, const QString& ASingBy);
    // The default labels "词", "曲", "唱" and "谱".
    void Initialize_Four_Four(const QString& AWordsBy, const QString& AMusicBy, const QString& ASingBy,
                              const QString& AScoreBy);
};

// One text of a title line: a single-line text (the one label over line 0
// of no names), or a column of names with labels beside them.
struct TrecNvx4TitleBlockTextItem {
    QStringList TextChord;
    std::vector<TrecNvx4AfterTextChord> AfterTextChordArray;
    TNvx4FontUsage FontUsage = fuDefault;
    bool bZipY = false;
    TNvx4TitleBlockTextHorzAlign HorzAlign = tbthaNone;
    float TextLeftWhenHorzAlignIsNone = 0;

    // fuDefault, no alignment, no text.
    void SetToDefault() { *this = TrecNvx4TitleBlockTextItem(); }
    // fuWordsByAndMusicBy aligned right, no text.
    void SetToDefault_WordsByAndMusicBy();
    // The item of a title line: the credits by their own form, every other
    // text as one line in the line's font usage and alignment.
    void Initialize(TNvx4SectionTitleItemType AItemType, const QString& AABCText);
    void Initialize_SingleLineText(const QString& AText, TNvx4FontUsage AFontUsage,
                                   TNvx4TitleBlockTextHorzAlign AHorzAlign, float ATextLeftWhenHorzAlignIsNone);
    // The credits text: one brace group of two or more parts gives a name
    // column (a part is a name, or a brace group of names and an optional
    // label); any other text is one line.
    void Initialize_WordsByAndMusicBy(const QString& AnyText);
    void Initialize_WordsByAndMusicBy(const TrecNvx4TitelBlockText_WordsByAndMusicBy& TextInfo);
    void Initialize_WordsByAndMusicBy_NormalText(const QString& AText);
    void Initialize_WordsByAndMusicBy_Two_One(const QString& AName1, const QString& AName2, const QString& ALabel);
    void Initialize_WordsByAndMusicBy_Two_Two(const QString& AWordsBy, const QString& AMusicBy,
                                              const QString& ALabel_WordsBy, const QString& ALabel_MusicBy);
    void Initialize_WordsByAndMusicBy_Three_One(const QString& AName1, const QString& AName2, const QString& AName3,
                                                const QString& ALabel);
    void Initialize_WordsByAndMusicBy_Three_Two(const QString& AWordsBy1, const QString& AWordsBy2,
                                                const QString& AMusicBy, const QString& ALabel_WordsBy,
                                                const QString& ALabel_MusicBy);
    void Initialize_WordsByAndMusicBy_Three_Three(const QString& AWordsBy, const QString& AMusicBy,
                                                  const QString& ASingBy, const QString& ALabel_WordsBy,
                                                  const QString& ALabel_MusicBy, const QString& ALabel_SingBy);
    // Appends names to the column with one label beside their lines.
    void AddNames(const QStringList& ANames, const QString& ALabel);
    // No name and no label holds a character above a blank.
    bool IsEmtpy() const { return IsEmpty_TextChord() && IsEmpty_AfterChord(); }
    bool IsEmpty_TextChord() const;
    bool IsEmpty_AfterChord() const;
    // A label holds "唱".
    bool AfterChordIncludeSingChar() const;
    // A column of names (else a single line).
    bool IsNameColumn() const { return !TextChord.isEmpty(); }
    // The single line's text (empty for a name column).
    QString GetSingleLineText() const;
};

// One line of the title block: its item and where it stands.
struct TrecNvx4TitleBlockTextLine {
    TNvx4TitleBlockTextLineAlign LineAlign = tbtlaTop;
    // mm from the top of the layout rectangle.
    float LineAlignY = 0;
    std::vector<TrecNvx4TitleBlockTextItem> Texts;

    // The line of one title item at Y_Top; subtitles, key and meters and the
    // credits are centred on it in a document of the newer file version.
    void Initialize_OneTextItem(TNvx4SectionTitleItemType AItemType, const QString& AABCText, float Y_Top);
    void Initialize_OneTextItem_WordsByAndMusicBy(const QString& AABCText, float Y_Top);
};

struct TrecNvx4TitleBlock {
    TGPRectF LayoutRect;
    std::array<TrecNvx4TitleBlockTextLine, TitleBlockLineCount> Lines;

    // The seven lines of the title buffer, trimmed, in ALayoutRect.
    void Initialize_7Lines(const TGPRectF& ALayoutRect, const TrecNvx4SectionTitleBuffer& ABuffer);
    // The same, then their measured rectangles and what they use (see
    // TitleBlock_Layout); a null buffer lays out the default one.
    void Initialize_7Items_7Lines(const TGPRectF& ALayoutRect, TGPRectF& Bounds_Total,
                                  TNvx4TitleBlockItemRects& BoundsArray_Items,
                                  const TrecNvx4SectionTitleBuffer* APTitleBlockData);
    // Draws (or with bOnlyCalc measures) the lines: Paths one per line,
    // ItemRects one per line, BoundsUsed from the layout's top to the
    // bottom of what was drawn, as wide as the layout.
    void Layout(TGPRectF& BoundsUsed, TNvx4TitleBlockLinePaths& Paths, TNvx4TitleBlockItemRects& ItemRects,
                bool bOnlyCalc) const;
};

// Lays the seven texts of ATitleBuffer out in ALayoutRect. BoundsUsed has
// the layout's left, top and width and reaches down to the bottom of the
// lowest item (0 high when nothing is drawn; empty for an empty buffer).
// Paths (null with bOnlyCalc) and ItemRects hold one entry per line.
void TitleBlock_Layout(const TGPRectF& ALayoutRect, const TrecNvx4SectionTitleBuffer& ATitleBuffer,
                       TGPRectF& BoundsUsed, TNvx4TitleBlockLinePaths& Paths, bool bOnlyCalc,
                       TNvx4TitleBlockItemRects& ItemRects);
// One title item drawn alone, laid out as the only text of a buffer in the
// document's title-block rectangle, then moved so that its rectangle's
// top-left lands on APos.
void TitleBlock_CreatePath_Item(TNvx4SectionTitleItemType AItemType, const QString& AText, const TGPPointF& APos,
                                IGPGraphicsPath& Path, bool bOnlyCalc, TGPRectF& Rect);
