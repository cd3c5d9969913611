/*
 * Turns the texts of a title buffer into measured or drawn paths at their places on the page. A
 * buffer text first becomes an item, either one line or a column of names with labels, and each
 * item is put in a line that knows its height position. At layout time an item is drawn near the
 * origin, its rectangle is read back, and path and rectangle are then moved together to the place
 * its alignments ask for. The same route serves measuring and drawing, where measuring hands out
 * null paths but the same kind of rectangles. The file version flag is read both when a line is
 * built and when it is laid out, so it should not change between the two.
 */
#include "Nvx4.TitleBlock.h"

#include "MyUtils.GDIPlus.Path.h"
#include "Nvx4.ABC.Common.h"
#include "Nvx4.Basic.AppOptions.h"
#include "Nvx4.Basic.DocOptions.h"
#include "Nvx4.Basic.SpreadText.h"
#include "Nvx4.Basic.TextScan.h"
#include "Nvx4.Symbol.Text.h"

#include <algorithm>

namespace {

// The gap between a name column and its labels, in font sizes of the credits.
constexpr float CreditLabelGapCoef = 0.7f;
// A braced title is letter-spaced to this part of the layout width.
constexpr float SpreadTitleWidthCoef = 0.33f;

// The document is of the newer file version (the per-run flag the shell
// sets when a document is opened or created).
bool IsNewFileVersion() { return GetReferences().bTitleBlockLargeFont; }

// One row of the table below. The rows must stay in the order of the item type enum, because
// TrecNvx4TitleBlockTextItem::Initialize uses the type's value as the index.
struct TItemStyle {
    TNvx4FontUsage FontUsage;
    TNvx4TitleBlockTextHorzAlign HorzAlign;
};

// Font usage and alignment of the title items, indexed by TNvx4SectionTitleItemType.
constexpr TItemStyle ItemStyles[TitleBlockLineCount] = {
    {fuIntro, tbthaLeft},           {fuTitle, tbthaMiddle},        {fuSubTitle, tbthaMiddle},
    {fuSubTitle2, tbthaMiddle},     {fuKeyAndMeters, tbthaLeft},   {fuWordsByAndMusicBy, tbthaRight},
    {fuExpression, tbthaLeft},
};

// What one item drew: its rectangle and its path (null when measuring).
struct TItemPath {
    // Filled in both modes. An empty area is the sign that nothing was drawn, and LinePath drops
    // the path in that case.
    TGPRectF Rect;
    IGPGraphicsPath Path;
};

// The width a braced title is spread to: a third of the layout; a title of
// two, three or four CJK characters (blanks removed) a fifth, a quarter or
// three tenths of it.
float SpreadTitleWidth(QString& AText, float ALayoutWidth)
{
    // Text that is not purely wide keeps its blanks and gets the general width, so a layout 180
    // wide spreads it to 59.4.
    if (!ABC_IsWideOnlyText(AText))
        return SpreadTitleWidthCoef * ALayoutWidth;
    // This changes the caller's string on purpose: SingleLinePath draws the text after this call,
    // so the blanks that are not counted are not drawn either.
    AText.remove(u' ');
    // The count is in UTF-16 units after the blanks are gone. 我的歌 counts 3, so in a layout 180
    // wide it is spread to 0.25 * 180 = 45, while a wide text of one unit or of five and more gets
    // the general third.
    switch (AText.size()) {
    case 2: return 0.2f * ALayoutWidth;
    case 3: return 0.25f * ALayoutWidth;
    case 4: return 0.3f * ALayoutWidth;
    default: return SpreadTitleWidthCoef * ALayoutWidth;
    }
}

// How the lines of one text stand against each other inside its own rectangle. Where that
// rectangle goes on the page is decided separately by ItemLeft. An item without alignment has its
// lines flush left.
TGPStringAlignment MultiLineAlignment(TNvx4TitleBlockTextHorzAlign AAlign)
{
    switch (AAlign) {
    case tbthaMiddle: return StringAlignmentCenter;
    case tbthaRight: return StringAlignmentFar;
    default: return StringAlignmentNear;
    }
}

// Expects text that is already unescaped, since the line breaks must be real characters here. The
// path starts at the origin and the call fills out.Rect, which LinePath later needs to work out
// the move.
TItemPath MultiLinePath(const QString& ADecoded, TNvx4FontUsage AFontUsage, TGPStringAlignment AAlignment,
                        bool bOnlyCalc)
{
    TItemPath out;
    out.Path = TQkGDIPlusPath::CreateTextPath_MultiLines(DestGraphics_Get(), MusicFont_GetFont(AFontUsage), ADecoded,
                                                         TGPPointF(0, 0), 0, AAlignment, out.Rect, bOnlyCalc);
    return out;
}

// A single-line item near the origin: letter-spaced, multi-line or a text
// symbol's text by its form.
TItemPath SingleLinePath(const TrecNvx4TitleBlockTextItem& AItem, float ALayoutWidth, bool bOnlyCalc)
{
    TItemPath out;
    const QString text = AItem.GetSingleLineText();
    const bool bBraced = ABC_TextIsInBraces(text);
    // All three conditions are needed: a braced text in another font usage or alignment goes on to
    // the forms below with its braces still in place.
    if (AItem.FontUsage == fuTitle && AItem.HorzAlign == tbthaMiddle && bBraced) {
        // Unescaping comes last, so a brace or blank that only appears through unescaping stays
        // part of the title and is not stripped.
        QString inside = ABC_UnescapeText(ABC_TrimBlanks(ABC_RemoveBraces(text)));
        const float width = SpreadTitleWidth(inside, ALayoutWidth);
        out.Path = SpreadText_CreatePath_Line(fuTitle, inside, TGPPointF(0, 0), width, out.Rect, bOnlyCalc);
        return out;
    }
    // The test looks for the two characters backslash and n, because the text is still escaped
    // here. Without them the whole text goes to the text symbol code in its escaped form, which is
    // where the rich elements are read.
    if (!text.contains(QStringLiteral("\\n"))) {
        out.Path = TNvx4SymbolText::CreatePath_Text_FromABCText(text, TGPPointF(0, 0), AItem.FontUsage, out.Rect,
                                                                bOnlyCalc);
        return out;
    }
    // Braced credits differ from the general case below just in losing their outer braces, since
    // right alignment gives the far alignment there too. Such text arrives through
    // Initialize_WordsByAndMusicBy_NormalText, which stores it untouched.
    if (AItem.FontUsage == fuWordsByAndMusicBy && AItem.HorzAlign == tbthaRight && bBraced)
        return MultiLinePath(ABC_UnescapeText(ABC_RemoveBraces(text)), AItem.FontUsage, StringAlignmentFar, bOnlyCalc);
    return MultiLinePath(ABC_UnescapeText(text), AItem.FontUsage, MultiLineAlignment(AItem.HorzAlign), bOnlyCalc);
}

// The names one per line, spread to the widest, and each label to the
// right of the column, centred on the middle of its lines.
TItemPath NameColumnPath(const TrecNvx4TitleBlockTextItem& AItem, bool bOnlyCalc)
{
    // Returned as it is when the font has no cached info: the rectangle stays empty, so LinePath
    // treats the line as drawing nothing.
    TItemPath out;
    const TrecNvx4CachedFontInfoItem* info = MusicFont_GetFontInfoPtr(AItem.FontUsage);
    if (!info)
        return out;
    TGPRectF column;
    out.Path = TitleBlock_CreatePath_MultiLineText(AItem.TextChord, AItem.FontUsage, 0, TGPPointF(0, 0), column,
                                                   bOnlyCalc);
    // The rectangle starts as the column alone and grows with each label, so right alignment later
    // places the labels, not the names, against the right edge.
    out.Rect = column;
    const float lineStep = info->LineSpacing;
    // The column is one line height plus a line step for each further name. With 3 names, a step
    // of 5 and a column height of 14, one line is 14 - 2 * 5 = 4 high.
    const float lineHeight = column.Height - static_cast<float>(AItem.TextChord.size() - 1) * lineStep;
    // Labels share one left edge, measured from the widest name, whatever line they belong to. The
    // gap follows the credits font even if the names use another font usage.
    const float labelX = column.GetRight() + CreditLabelGapCoef * MusicFont_GetFontSize(fuWordsByAndMusicBy);
    for (const TrecNvx4AfterTextChord& label : AItem.AfterTextChordArray) {
        if (label.IsEmpty())
            continue;
        const float first = static_cast<float>(label.LineRange.StartIndex) * lineStep;
        const float last = static_cast<float>(label.LineRange.GetEndIndex()) * lineStep + lineHeight;
        const TGPPointF at(labelX, column.Y + (first + last) / 2);
        TGPRectF box;
        const IGPGraphicsPath path =
            MusicFont_GetCachedTextPath_AtPos(fuWordsByAndMusicBy, label.Text, at, rpLeftMiddle, box, bOnlyCalc);
        // Done even when there is no path to add to, so that measuring yields the labels' width as
        // well as drawing does.
        RectF_AddRect(out.Rect, box, false, false);
        if (out.Path)
            TQkGDIPlusPath::PathAdd(out.Path, path, false, true);
    }
    return out;
}

// The left edge of an item of width AWidth by its alignment.
float ItemLeft(const TrecNvx4TitleBlockTextItem& AItem, const TGPRectF& ALayoutRect, float AWidth)
{
    // For a layout at X 10 that is 180 wide and an item 60 wide, left gives 10, middle 10 + (180 -
    // 60) / 2 = 70 and right 190 - 60 = 130. Without alignment the item's own offset counts from
    // the layout's left edge and its width plays no part.
    switch (AItem.HorzAlign) {
    case tbthaLeft: return ALayoutRect.X;
    case tbthaMiddle: return ALayoutRect.X + (ALayoutRect.Width - AWidth) / 2;
    case tbthaRight: return ALayoutRect.GetRight() - AWidth;
    default: return ALayoutRect.X + AItem.TextLeftWhenHorzAlignIsNone;
    }
}

// The top of an item of height AHeight standing at AY by the line's alignment.
float ItemTop(const TrecNvx4TitleBlockTextLine& ALine, const TrecNvx4TitleBlockTextItem& AItem, float AY,
              float AHeight)
{
    // A name column of an older document is centred whatever its line says.
    const TNvx4TitleBlockTextLineAlign align =
        AItem.IsNameColumn() && !IsNewFileVersion() ? tbtlaMiddle : ALine.LineAlign;
    // With AY at 50 and an item 8 high, the top comes out at 50, 46 or 42 for top, middle and the
    // remaining alignments.
    switch (align) {
    case tbtlaTop: return AY;
    case tbtlaMiddle: return AY - AHeight / 2;
    default: return AY - AHeight;
    }
}

// The line's item drawn and moved to its place in the layout rectangle.
TItemPath LinePath(const TrecNvx4TitleBlockTextLine& ALine, const TGPRectF& ALayoutRect, bool bOnlyCalc)
{
    // The first item stands for the whole line, so further entries in Texts are not drawn. The
    // emptiness test also guards the front() call below.
    if (ALine.Texts.empty() || ALine.Texts.front().IsEmtpy())
        return {};
    const TrecNvx4TitleBlockTextItem& item = ALine.Texts.front();
    TItemPath out = item.IsNameColumn() ? NameColumnPath(item, bOnlyCalc)
                                        : SingleLinePath(item, ALayoutRect.Width, bOnlyCalc);
    if (out.Rect.IsEmptyArea())
        return {};
    // The drawn rectangle rarely starts exactly at the origin, so its own X and Y are taken off.
    // The result is the move that brings its top-left corner to the wanted place, not the place
    // itself.
    const TGPPointF delta(ItemLeft(item, ALayoutRect, out.Rect.Width) - out.Rect.X,
                          ItemTop(ALine, item, ALayoutRect.Y + ALine.LineAlignY, out.Rect.Height) - out.Rect.Y);
    // Path and rectangle must move together, since the callers read the rectangle as the item's
    // position. When measuring, the rectangle is the part that counts.
    TQkGDIPlusPath::PathTranslate_WithBounds(out.Path, delta, out.Rect);
    return out;
}

} // namespace

const QStringList& TitleBlock_DefaultCreditLabels()
{
    // Built on the first call and shared from then on. The order is a contract: the Initialize
    // methods of the credits record pick labels by fixed index, and the credits parser gives part
    // k the label k.
    static const QStringList labels{QStringLiteral("词"), QStringLiteral("曲"), QStringLiteral("唱"),
                                    QStringLiteral("谱")};
    return labels;
}

// ---------------------------------------------------------------------------
// Records

void TrecNvx4AfterTextChord::Initalize(const QString& AText, const TQkRange& ALineRange)
{
    Text = AText;
    LineRange = ALineRange;
}

bool TrecNvx4AfterTextChord::IsEmpty() const { return ABC_IsBlankText(Text); }

void TrecNvx4TitelBlockText_WordsByAndMusicBy::Initialize_NormalText(const QString& AText)
{
    // Clears the fields of a layout chosen earlier, so a reused record does not carry old names
    // along. The other Initialize methods of this record start the same way.
    SetToDefault();
    aType = tbtitNormalText;
    NormalText_Text = AText;
}

void TrecNvx4TitelBlockText_WordsByAndMusicBy::Initialize_Two_Two(const QString& AWordsBy, const QString& AMusicBy)
{
    SetToDefault();
    aType = tbtitTwo_Two;
    const QStringList& labels = TitleBlock_DefaultCreditLabels();
    Two_Two_WordsBy = AWordsBy;
    Two_Two_MusicBy = AMusicBy;
    Two_Two_ID_WordsBy = labels[0];
    Two_Two_ID_MusicBy = labels[1];
}

void TrecNvx4TitelBlockText_WordsByAndMusicBy::Initialize_Three_Three(const QString& AWordsBy,
                                                                      const QString& AMusicBy,
                                                                      const QString& ASingBy)
{
    SetToDefault();
    aType = tbtitThree_Three;
    const QStringList& labels = TitleBlock_DefaultCreditLabels();
    Three_Three_WordsBy = AWordsBy;
    Three_Three_MusicBy = AMusicBy;
    Three_Three_SingBy = ASingBy;
    Three_Three_ID_WordsBy = labels[0];
    Three_Three_ID_MusicBy = labels[1];
    Three_Three_ID_SingBy = labels[2];
}

void TrecNvx4TitelBlockText_WordsByAndMusicBy::Initialize_Four_Four(const QString& AWordsBy, const QString& AMusicBy,
                                                                    const QString& ASingBy, const QString& AScoreBy)
{
    SetToDefault();
    aType = tbtitFour_Four;
    const QStringList& labels = TitleBlock_DefaultCreditLabels();
    Four_Four_WordsBy = AWordsBy;
    Four_Four_MusicBy = AMusicBy;
    Four_Four_SingBy = ASingBy;
    Four_Four_ScoreBy = AScoreBy;
    Four_Four_ID_WordsBy = labels[0];
    Four_Four_ID_MusicBy = labels[1];
    Four_Four_ID_SingBy = labels[2];
    Four_Four_ID_ScoreBy = labels[3];
}

// ---------------------------------------------------------------------------
// Items

void TrecNvx4TitleBlockTextItem::SetToDefault_WordsByAndMusicBy()
{
    SetToDefault();
    FontUsage = fuWordsByAndMusicBy;
    HorzAlign = tbthaRight;
}

void TrecNvx4TitleBlockTextItem::Initialize(TNvx4SectionTitleItemType AItemType, const QString& AABCText)
{
    // The credits leave early because their text may describe a column, which one line of text
    // cannot hold.
    if (AItemType == tbitWordsByAndMusicBy) {
        Initialize_WordsByAndMusicBy(AABCText);
        return;
    }
    // The range check keeps an unknown type from reading past the table. Such a type becomes a
    // line in the default font at offset 0 from the left edge.
    const TItemStyle style = AItemType < TitleBlockLineCount ? ItemStyles[AItemType] : TItemStyle{fuDefault, tbthaNone};
    Initialize_SingleLineText(AABCText, style.FontUsage, style.HorzAlign, 0);
}

// The text is stored as a label while TextChord stays empty. That empty list is what makes
// IsNameColumn answer false and GetSingleLineText return the text.
void TrecNvx4TitleBlockTextItem::Initialize_SingleLineText(const QString& AText, TNvx4FontUsage AFontUsage,
                                                           TNvx4TitleBlockTextHorzAlign AHorzAlign,
                                                           float ATextLeftWhenHorzAlignIsNone)
{
    SetToDefault();
    FontUsage = AFontUsage;
    HorzAlign = AHorzAlign;
    TextLeftWhenHorzAlignIsNone = ATextLeftWhenHorzAlignIsNone;
    TrecNvx4AfterTextChord line;
    line.Initalize(AText, TQkRange::Create(0, 1));
    AfterTextChordArray.push_back(line);
}

void TrecNvx4TitleBlockTextItem::Initialize_WordsByAndMusicBy(const QString& AnyText)
{
    const QString text = ABC_TrimBlanks(AnyText);
    TRangeArray parts;
    // The range leaves out the outer braces: it starts at 1 and is two shorter than the text. Text
    // without outer braces is not split, so commas in an ordinary credit do no harm.
    if (ABC_TextIsInBraces(text) && text.size() > 2)
        ABC_SplitRange(text, TQkRange::Create(1, static_cast<int32_t>(text.size()) - 2), u',', true, true, parts);
    if (parts.size() < 2) {
        // Braces around a single credit are the form, not the text.
        Initialize_WordsByAndMusicBy_NormalText(parts.size() == 1 ? ABC_RemoveBraces(text) : text);
        return;
    }
    SetToDefault_WordsByAndMusicBy();
    const QStringList& labels = TitleBlock_DefaultCreditLabels();
    // With a plain first name every part is one name with its default label.
    const bool bGrouped = parts[0].Length > 0 && text[parts[0].StartIndex] == u'{';
    for (size_t k = 0; k < parts.size(); ++k) {
        const TQkRange part = parts[k];
        // Parts beyond the default labels get an empty one. NameColumnPath skips empty labels, so
        // a fifth name stands alone, yet its line is still kept.
        QString label = static_cast<qsizetype>(k) < labels.size() ? labels[static_cast<qsizetype>(k)] : QString();
        const int32_t close = part.Length > 0 && text[part.StartIndex] == u'{'
                                  ? ABC_FindMatchingClose(text, part, QStringLiteral("{"), QStringLiteral("}"))
                                  : -1;
        // A part without a matching closing brace is taken whole as one name. The same happens to
        // a braced part when the first part is plain, so its braces then show as text.
        if (!bGrouped || close < 0) {
            AddNames({ABC_UnescapeRangeOrEmpty(text, part)}, label);
            continue;
        }
        TRangeArray names;
        ABC_SplitRange(text, TQkRange::Create2(part.StartIndex + 1, close - 1), u',', true, true, names);
        QStringList column;
        for (const TQkRange& name : names)
            column << ABC_UnescapeRangeOrEmpty(text, name);
        // A group without names still takes one blank line. Otherwise its label would cover no
        // line and have nothing to be centred on.
        if (column.isEmpty())
            column << QString();
        // What follows the closing brace is the part's own label. When the brace ends the part, or
        // just blanks follow, the default label for this position is used.
        const QString own = ABC_TrimBlanks(ABC_UnescapeRangeOrEmpty(text, TQkRange::Create2(close + 1, part.GetEndIndex())));
        AddNames(column, own.isEmpty() ? label : own);
    }
}

// Gives the same item shape as the text parser, so layout does not need to know which of the two
// filled it. An invalid type takes the default branch and becomes one line from NormalText_Text.
void TrecNvx4TitleBlockTextItem::Initialize_WordsByAndMusicBy(const TrecNvx4TitelBlockText_WordsByAndMusicBy& T)
{
    switch (T.aType) {
    case tbtitTwo_One:
        Initialize_WordsByAndMusicBy_Two_One(T.Two_One_WordsByAndMusicBy1, T.Two_One_WordsByAndMusicBy2,
                                             T.Two_One_ID_WordsByAndMusicBy);
        break;
    case tbtitTwo_Two:
        Initialize_WordsByAndMusicBy_Two_Two(T.Two_Two_WordsBy, T.Two_Two_MusicBy, T.Two_Two_ID_WordsBy,
                                             T.Two_Two_ID_MusicBy);
        break;
    case tbtitThree_One:
        Initialize_WordsByAndMusicBy_Three_One(T.Three_One_WordsByAndMusicBy1, T.Three_One_WordsByAndMusicBy2,
                                               T.Three_One_WordsByAndMusicBy3, T.Three_One_ID_WordsByAndMusicBy);
        break;
    case tbtitThree_Two:
        Initialize_WordsByAndMusicBy_Three_Two(T.Three_Two_WordsBy1, T.Three_Two_WordsBy2, T.Three_Two_MusicBy,
                                               T.Three_Two_ID_WordsBy, T.Three_Two_ID_MusicBy);
        break;
    case tbtitThree_Three:
        Initialize_WordsByAndMusicBy_Three_Three(T.Three_Three_WordsBy, T.Three_Three_MusicBy, T.Three_Three_SingBy,
                                                 T.Three_Three_ID_WordsBy, T.Three_Three_ID_MusicBy,
                                                 T.Three_Three_ID_SingBy);
        break;
    case tbtitFour_Four:
        SetToDefault_WordsByAndMusicBy();
        AddNames({T.Four_Four_WordsBy}, T.Four_Four_ID_WordsBy);
        AddNames({T.Four_Four_MusicBy}, T.Four_Four_ID_MusicBy);
        AddNames({T.Four_Four_SingBy}, T.Four_Four_ID_SingBy);
        AddNames({T.Four_Four_ScoreBy}, T.Four_Four_ID_ScoreBy);
        break;
    default: Initialize_WordsByAndMusicBy_NormalText(T.NormalText_Text); break;
    }
}

void TrecNvx4TitleBlockTextItem::Initialize_WordsByAndMusicBy_NormalText(const QString& AText)
{
    Initialize_SingleLineText(AText, fuWordsByAndMusicBy, tbthaRight, 0);
}

void TrecNvx4TitleBlockTextItem::Initialize_WordsByAndMusicBy_Two_One(const QString& AName1, const QString& AName2,
                                                                     const QString& ALabel)
{
    SetToDefault_WordsByAndMusicBy();
    AddNames({AName1, AName2}, ALabel);
}

void TrecNvx4TitleBlockTextItem::Initialize_WordsByAndMusicBy_Two_Two(const QString& AWordsBy,
                                                                     const QString& AMusicBy,
                                                                     const QString& ALabel_WordsBy,
                                                                     const QString& ALabel_MusicBy)
{
    SetToDefault_WordsByAndMusicBy();
    AddNames({AWordsBy}, ALabel_WordsBy);
    AddNames({AMusicBy}, ALabel_MusicBy);
}

void TrecNvx4TitleBlockTextItem::Initialize_WordsByAndMusicBy_Three_One(const QString& AName1,
                                                                       const QString& AName2,
                                                                       const QString& AName3, const QString& ALabel)
{
    SetToDefault_WordsByAndMusicBy();
    AddNames({AName1, AName2, AName3}, ALabel);
}

void TrecNvx4TitleBlockTextItem::Initialize_WordsByAndMusicBy_Three_Two(const QString& AWordsBy1,
                                                                       const QString& AWordsBy2,
                                                                       const QString& AMusicBy,
                                                                       const QString& ALabel_WordsBy,
                                                                       const QString& ALabel_MusicBy)
{
    SetToDefault_WordsByAndMusicBy();
    AddNames({AWordsBy1, AWordsBy2}, ALabel_WordsBy);
    AddNames({AMusicBy}, ALabel_MusicBy);
}

void TrecNvx4TitleBlockTextItem::Initialize_WordsByAndMusicBy_Three_Three(
    const QString& AWordsBy, const QString& AMusicBy, const QString& ASingBy, const QString& ALabel_WordsBy,
    const QString& ALabel_MusicBy, const QString& ALabel_SingBy)
{
    SetToDefault_WordsByAndMusicBy();
    AddNames({AWordsBy}, ALabel_WordsBy);
    AddNames({AMusicBy}, ALabel_MusicBy);
    AddNames({ASingBy}, ALabel_SingBy);
}

// Keeps the label ranges in step with the names, one call per label. A blank name still takes a
// line, so the labels after it stay beside their own names. Call SetToDefault_WordsByAndMusicBy
// first on an item that is being refilled, because this appends to what is there.
void TrecNvx4TitleBlockTextItem::AddNames(const QStringList& ANames, const QString& ALabel)
{
    TrecNvx4AfterTextChord label;
    // The range must be taken before the names are appended, as the current count is the first new
    // line. With two names present, adding one gives start 2 and length 1.
    label.Initalize(ALabel, TQkRange::Create(static_cast<int32_t>(TextChord.size()), static_cast<int32_t>(ANames.size())));
    AfterTextChordArray.push_back(label);
    TextChord << ANames;
}

bool TrecNvx4TitleBlockTextItem::IsEmpty_TextChord() const
{
    // True for an empty list as well, so for a single line item the answer of IsEmtpy rests on its
    // text in the label array alone.
    return std::all_of(TextChord.begin(), TextChord.end(), [](const QString& s) { return ABC_IsBlankText(s); });
}

bool TrecNvx4TitleBlockTextItem::IsEmpty_AfterChord() const
{
    return std::all_of(AfterTextChordArray.begin(), AfterTextChordArray.end(),
                       [](const TrecNvx4AfterTextChord& a) { return a.IsEmpty(); });
}

bool TrecNvx4TitleBlockTextItem::AfterChordIncludeSingChar() const
{
    // For a single line item this looks at the line's own text, since that is stored as a label.
    return std::any_of(AfterTextChordArray.begin(), AfterTextChordArray.end(),
                       [](const TrecNvx4AfterTextChord& a) { return a.Text.contains(QStringLiteral("唱")); });
}

QString TrecNvx4TitleBlockTextItem::GetSingleLineText() const
{
    // The check for an empty array covers an item fresh from SetToDefault, where front() would
    // have no element to return.
    return IsNameColumn() || AfterTextChordArray.empty() ? QString() : AfterTextChordArray.front().Text;
}

// ---------------------------------------------------------------------------
// Lines and the block

void TrecNvx4TitleBlockTextLine::Initialize_OneTextItem(TNvx4SectionTitleItemType AItemType, const QString& AABCText,
                                                        float Y_Top)
{
    // The choice changes what Y_Top means. For an item 8 high at 20, a centred line covers 16 to
    // 24 and a top aligned one 20 to 28. ItemTop still centres name columns of older documents, so
    // there the top alignment set here affects the credits just when they are a single line.
    const bool bCentred =
        IsNewFileVersion() && (AItemType == tbitSubTitle || AItemType == tbitKeyAndMeters || AItemType == tbitWordsByAndMusicBy);
    LineAlign = bCentred ? tbtlaMiddle : tbtlaTop;
    LineAlignY = Y_Top;
    TrecNvx4TitleBlockTextItem item;
    item.Initialize(AItemType, AABCText);
    // Replaces whatever the line held, so a line can be initialised again without gathering old
    // items.
    Texts = {item};
}

void TrecNvx4TitleBlockTextLine::Initialize_OneTextItem_WordsByAndMusicBy(const QString& AABCText, float Y_Top)
{
    Initialize_OneTextItem(tbitWordsByAndMusicBy, AABCText, Y_Top);
}

void TrecNvx4TitleBlock::Initialize_7Lines(const TGPRectF& ALayoutRect, const TrecNvx4SectionTitleBuffer& ABuffer)
{
    LayoutRect = ALayoutRect;
    // Trimming changes the buffer, so it works on a copy and leaves the caller's texts and
    // positions alone.
    TrecNvx4SectionTitleBuffer buffer = ABuffer;
    buffer.Trim();
    // Line i holds the item of type i. TitleBlock_CreatePath_Item relies on this when it picks its
    // result by item type.
    for (int32_t i = 0; i < TitleBlockLineCount; ++i)
        Lines[i].Initialize_OneTextItem(static_cast<TNvx4SectionTitleItemType>(i), buffer.ABCTextArray[i],
                                        buffer.LinePosArray[i]);
}

void TrecNvx4TitleBlock::Initialize_7Items_7Lines(const TGPRectF& ALayoutRect, TGPRectF& Bounds_Total,
                                                  TNvx4TitleBlockItemRects& BoundsArray_Items,
                                                  const TrecNvx4SectionTitleBuffer* APTitleBlockData)
{
    Initialize_7Lines(ALayoutRect, APTitleBlockData ? *APTitleBlockData : TrecNvx4SectionTitleBuffer());
    // Needed just to satisfy Layout, which sets every entry to null when measuring.
    TNvx4TitleBlockLinePaths paths;
    Layout(Bounds_Total, paths, BoundsArray_Items, true);
}

void TrecNvx4TitleBlock::Layout(TGPRectF& BoundsUsed, TNvx4TitleBlockLinePaths& Paths,
                                TNvx4TitleBlockItemRects& ItemRects, bool bOnlyCalc) const
{
    TGPRectF used;
    for (int32_t i = 0; i < TitleBlockLineCount; ++i) {
        // The lines do not affect one another: each stands at its own position from the layout's
        // top, so a tall item does not push the next one down.
        const TItemPath drawn = LinePath(Lines[i], LayoutRect, bOnlyCalc);
        ItemRects[i] = drawn.Rect;
        Paths[i] = bOnlyCalc ? nullptr : drawn.Path;
        RectF_AddRect(used, drawn.Rect, false, false);
    }
    // Counted from the layout's top, not from the highest item. With the layout at Y 10 and the
    // lowest item ending at 45 the height is 35, even if the first item starts at 20. A centred
    // item near the top can reach above this rectangle.
    const float height = used.IsEmptyArea() ? 0 : used.GetBottom() - LayoutRect.Y;
    BoundsUsed = TGPRectF(LayoutRect.X, LayoutRect.Y, LayoutRect.Width, height);
}

void TitleBlock_Layout(const TGPRectF& ALayoutRect, const TrecNvx4SectionTitleBuffer& ATitleBuffer,
                       TGPRectF& BoundsUsed, TNvx4TitleBlockLinePaths& Paths, bool bOnlyCalc,
                       TNvx4TitleBlockItemRects& ItemRects)
{
    // The outputs are cleared before the early return, so arrays that a caller uses again do not
    // keep the paths and rectangles of an earlier layout.
    Paths.fill(nullptr);
    ItemRects.fill(TGPRectF());
    BoundsUsed = TGPRectF();
    if (ATitleBuffer.IsEmpty())
        return;
    TrecNvx4TitleBlock block;
    block.Initialize_7Lines(ALayoutRect, ATitleBuffer);
    block.Layout(BoundsUsed, Paths, ItemRects, bOnlyCalc);
}

void TitleBlock_CreatePath_Item(TNvx4SectionTitleItemType AItemType, const QString& AText, const TGPPointF& APos,
                                IGPGraphicsPath& Path, bool bOnlyCalc, TGPRectF& Rect)
{
    Path = nullptr;
    Rect = TGPRectF();
    // The item type is used below as an index into arrays of TitleBlockLineCount entries, so
    // larger values must stop here. The caller then gets a null path and an empty rectangle.
    if (AItemType >= TitleBlockLineCount)
        return;
    TrecNvx4SectionTitleBuffer buffer;
    buffer.InitializeToSingleItem(AItemType, AText);
    TGPRectF used;
    TNvx4TitleBlockLinePaths paths;
    TNvx4TitleBlockItemRects rects;
    // The document's own rectangle matters although the item is moved afterwards, because a braced
    // title takes its spread width from the layout width.
    TitleBlock_Layout(GetDocOptions().GetLayoutRectForTitleBlock(), buffer, used, paths, bOnlyCalc, rects);
    Rect = rects[AItemType];
    Path = paths[AItemType];
    // An item that drew nothing is not moved, so the empty rectangle does not take on APos.
    if (Rect.IsEmptyArea())
        return;
    // The move is the target minus the present corner: an item laid out at (70, 46) and wanted at
    // (5, 5) moves by (-65, -41).
    TQkGDIPlusPath::PathTranslate_WithBounds(Path, TGPPointF(APos.X - Rect.X, APos.Y - Rect.Y), Rect);
}
