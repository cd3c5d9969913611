#pragma once
// The toolbox every reader of the score text shares. Readers work on the one
// document string in place through a TQkRange, so each parsed item knows the
// exact characters it came from. A reader answers success, its values and
// EndIndex (the last character it consumed); before anything else it sets its
// outputs to neutral values (0, empty, EndIndex -1) and leaves them there when
// it fails. Nothing here throws or shows a message.

#include "MyUtils.Range.h"
#include "Nvx4.Basic.InlineArray.h"
#include "Nvx4.Basic.TextScan.h"
#include "Nvx4.Basic.Types.h"

#include <QString>
#include <QStringList>
#include <QStringView>

#include <array>
#include <cstdint>
#include <vector>

enum TNvx4ABCSectionType : uint8_t {
    astOptions,
    astFonts,
    astTitle,
    astVoice,
    astWords,
    astAttachments,
    astPage
};
constexpr int ABCSectionTypeCount = astPage + 1;

// Per line, its pieces. A line has one piece, or two around a comment in
// its middle: a line's pieces are kept in its entry, not in a heap block of
// their own for every line.
using TTwoDimArrayOfTQkRange = std::vector<TNvx4InlineArray<TQkRange, 2>>;

// Fixed text arrays of raw record images: 300 (5000) units and a terminating zero.
using TNvx4CharArray1 = std::array<char16_t, 301>;
using TNvx4CharArray2 = std::array<char16_t, 5001>;

// One edit of a text: the characters of TextRange (positions in the text
// before any edit) are replaced by NewText.
struct TrecNvx4ABCTextReplaceItem {
    TQkRange TextRange{-1, -1};
    QString NewText;

    void Initialize(const TQkRange& ATextRange, const QString& ANewText);
    void InitializeForDelete(const TQkRange& ATextRange);
    void InitializeForInsert(int32_t InsertPos, const QString& ANewText);
    void SetToInvalid();
    // Not a valid range, or an insertion of nothing.
    bool IsInvalid() const;
    void AdjustTextStartPos(int32_t Offset) { TextRange.StartIndex += Offset; }

    bool operator==(const TrecNvx4ABCTextReplaceItem& o) const
    {
        return TextRange == o.TextRange && NewText == o.NewText;
    }
};

// The answer of every edit planner. All ranges of one list refer to the same
// unedited text and never overlap.
using TNvx4ABCTextReplaceItems = std::vector<TrecNvx4ABCTextReplaceItem>;

void ABCTextReplaceItems_Add(TNvx4ABCTextReplaceItems& AItems, const TrecNvx4ABCTextReplaceItem& AItem);
void ABCTextReplaceItems_AddItems(TNvx4ABCTextReplaceItems& AItems, const TNvx4ABCTextReplaceItems& AOthers);
void ABCTextReplaceItems_AdjustTextStartPos(TNvx4ABCTextReplaceItems& AItems, int32_t Offset);
TNvx4ABCTextReplaceItems ABCTextReplaceItems_InitializeWithTwo(const TrecNvx4ABCTextReplaceItem& AItem1,
                                                              const TrecNvx4ABCTextReplaceItem& AItem2);
TNvx4ABCTextReplaceItems ABCTextReplaceItems_InitializeForDeleteRanges(const TRangeArray& ARanges);
// Applies a list to a text the way the editing control does: items sorted by
// start descending (at equal starts the ranges of non-zero length first, then
// NewText ascending), each valid item applied in turn, every CR LF inside
// NewText stored as one CR. Returns the new text.
QString ABCTextReplaceItems_ApplyToText(const QString& AText, const TNvx4ABCTextReplaceItems& AItems);
// Two valid items of the list touch the same characters: one starts inside
// the other's non-empty range, or both replace characters from one start.
// Planners never answer such a list (the applier asserts it in debug builds).
bool ABCTextReplaceItems_Overlap(const TNvx4ABCTextReplaceItems& AItems);

// ---- Character classes ----
bool ABC_IsBlankAt(const QString& Text, int32_t AIndex);
bool ABC_IsLetterChar(QChar c);
bool ABC_IsWideChar(QChar c);
bool ABC_IsOpeningPunctuation(QChar c);
bool ABC_IsClosingPunctuation(QChar c);
bool ABC_IsBracketOrPunctuation(QChar c);
bool ABC_IsSentencePunctuation(QChar c);
bool ABC_IsCRAt(const QString& Text, int32_t AIndex);
bool ABC_IsLFAt(const QString& Text, int32_t AIndex);
bool ABC_IsCRLFAt(const QString& Text, int32_t AIndex);
bool ABC_IsLineBreakAt(const QString& Text, int32_t AIndex);
bool ABC_IsOpenBraceAt(const QString& Text, int32_t AIndex);
bool ABC_IsSyllableMark(QChar c);
bool ABC_IsSyllableSeparator(QChar c);
// The character at AIndex; U+0000 outside the text.
inline QChar ABC_CharAt(const QString& Text, int32_t AIndex)
{
    return AIndex < 0 || AIndex >= Text.size() ? QChar(0) : Text[AIndex];
}
QChar ABC_UpperCharAt(const QString& Text, int32_t AIndex);

// ---- Ranges ----
int32_t ABC_PosInRange(const QString& Text, const TQkRange& Range, const QString& Sub);
int32_t ABC_FindFirstOfStrings(const QString& Text, const TQkRange& Range, const QStringList& Strings, int32_t& Which);
int32_t ABC_FindFirstOfChars(const QString& Text, const TQkRange& Range, const QString& Chars, int32_t& Which);
int32_t ABC_FindStringEscaped(const QString& Text, const TQkRange& Range, const QString& Str, int32_t& EndIndex);
int32_t ABC_FindFirstOfStringsEscaped(const QString& Text, const TQkRange& Range, const QStringList& Strings,
                                      int32_t& Which, int32_t& EndIndex);

QString ABC_GetTextOfRange(const QString& Text, const TQkRange& Range);
QString ABC_GetTextOfNonEmptyRange(const QString& Text, const TQkRange& Range);
TQkRange ABC_GetFirstTokenRange(const QString& Text, const TQkRange& Range);
bool ABC_RangeIsEnclosedBy(const QString& Text, const TQkRange& Range, const QString& Open, const QString& Close);
bool ABC_RangeIsInBraces(const QString& Text, const TQkRange& Range);
bool ABC_TextIsInBraces(const QString& Text);
TQkRange ABC_RemoveBracesFromRange(const QString& Text, const TQkRange& Range);
QString ABC_RemoveBraces(const QString& Text);
QString ABC_GetTextOfRangeWithoutBraces(const QString& Text, const TQkRange& Range);
bool ABC_RangeIsBlank(const QString& Text, const TQkRange& Range);
bool ABC_IsBlankRange(const QString& Text, const TQkRange& Range);
bool ABC_RangeIsLetterOrDigit(const QString& Text, const TQkRange& Range);
bool ABC_IsWideOnlyText(QStringView Text);
bool ABC_SameTextAtRange(const QString& Text, const TQkRange& Range, const QString& Str);

// ---- Keywords and braces ----
bool ABC_MatchKeywordAt(const QString& Text, const TQkRange& Range, const QString& Keyword, bool bIgnoreCase,
                        bool bNeedBlankAfter);
// The longest keyword of the list that matches at the range start (the
// earlier one on equal lengths).
bool ABC_MatchLongestKeyword(const QString& Text, const TQkRange& Range, const QStringList& Keywords,
                             bool bIgnoreCase, bool bNeedBlankAfter, int32_t& KeywordIndex, int32_t& EndIndex);
bool ABC_GetEnclosedRange(const QString& Text, const TQkRange& Range, const QString& Open, const QString& Close,
                          TQkRange& Inner, int32_t& EndIndex);

// ---- Numbers, Booleans, colours and sets ----
bool ABC_ParseFloat(const QString& Text, const TQkRange& Range, float& Value, int32_t& EndIndex,
                    bool bWholeRange = false);
bool ABC_ParseBoolean(const QString& Text, const TQkRange& Range, bool& Value, int32_t& EndIndex,
                      bool bIgnoreCase = true);
bool ABC_ParseColor(const QString& Text, const TQkRange& Range, uint32_t& Color, int32_t& EndIndex);
// Font style set "[BIUS]": bold 1, italic 2, underline 4, strikeout 8.
bool ABC_ParseFontStyle(const QString& Text, const TQkRange& Range, uint8_t& Style, int32_t& EndIndex);
// Direction set "[UDLR]" (any case) of the sides up, down, left and right.
bool ABC_ParseDirectionSet(const QString& Text, const TQkRange& Range, TNvx4AttachmentsOcupyTypes& Directions,
                           int32_t& EndIndex);

// ---- Character escapes ----
bool ABC_IsEscapedBlankAt(const QString& Text, const TQkRange& Range);
int32_t ABC_CountLeadingBlanks(const QString& Text, const TQkRange& Range, int32_t& LastIndex);
QString ABC_EscapeChar(QChar Ch, bool bBlankAsEscape, bool bForce = false, bool bDecimal = false);
QString ABC_EscapeText(const QString& Text, bool bBlankAsEscape, bool bForce = false, bool bDecimal = false);
// The text made safe as one field of a list split at Separator with brace
// groups kept and fields trimmed: every Separator outside brace groups and
// every "{" that opens no group are written as code escapes and the blanks
// at both ends as "\s", so that the field reads back as the same text.
QString ABC_EscapeListField(const QString& Text, QChar Separator);

// ---- Splitting ----
void ABC_SplitRangeByBlanks(const QString& Text, const TQkRange& Range, bool bKeepBraces, TRangeArray& Tokens);
bool ABC_ParseNameAndValues(const QString& Text, const TQkRange& Range, QChar AssignChar, QChar Separator,
                            bool bKeepBraces, bool bNeedValues, TQkRange& NameRange, TRangeArray& ValueRanges,
                            int32_t& EndIndex);

// ---- Lines and comments ----
void ABC_Scan_GetLineRanges(const QString& Text, bool bIncludeLineBreak, TRangeArray& Lines);
bool ABC_Scan_PosToLineIndex(const TRangeArray& Lines, int32_t Pos, bool bPastEndIsNewLine, int32_t& LineIndex,
                             int32_t& Column);
void ABC_Scan_GetLineIndexesOfRange(const TRangeArray& Lines, const TQkRange& Range, int32_t& FirstLine,
                                    int32_t& LastLine);
void ABC_Scan_GetBlockCommentRanges(const QString& Text, TRangeArray& Comments);
void ABC_Scan_GetLineCommentRanges(const QString& Text, TRangeArray& Comments);
void ABC_Scan_GetCommentRangeArray(const QString& Text, TRangeArray& Comments);
void ABC_Scan_GetNonCommentRanges(const TRangeArray& Lines, const TRangeArray& Comments, const QString& Text,
                                  TTwoDimArrayOfTQkRange& PerLine);

// ---- Text transforms ----
QString IntToStr_LeadingZeros(int32_t Value, int32_t Width);
QString ABC_ReplaceRange(const QString& Text, const TQkRange& Range, const QString& NewStr);
QString String_ReplaceFirstChar(const QString& Text, QChar Ch);
QString String_ReplaceAll(const QString& Text, const QString& Old, const QString& New);
QStringList Text_ToStringArray(const QString& Text, bool bTrim);
QString ABC_AdjustLineBreak(const QString& Text);
QString ABC_LineBreaksToBlanks(const QString& Text);
QString ABC_LineBreaksToEscape(const QString& Text);
QString ABC_TrimLines(const QString& Text);
// The text from its first to its last character above a blank; empty for a blank text.
QString ABC_TrimBlanks(const QString& Text);
QString ABC_ResetControlOptionsAWCoef(const QString& Text);
bool ABC_IsEllipsis(QStringView Text);
QString ABC_RemoveBlanksExceptBetweenLetters(const QString& Text);
QString ABC_ProtectLeadingSlashes(const QString& Text);
QString ABC_RestoreLeadingSlashes(const QString& Text);
QString Lyric_BraceGroupSyllables(const QString& Text, bool bCentred);
bool ABC_ParseBraceGroupText(const QString& Text, const TQkRange& Range, QString& Content, int32_t& EndIndex);

QString CharArray1_ToString(const TNvx4CharArray1& A);
QString CharArray2_ToString(const TNvx4CharArray2& A);
void CharArray1_FromString(TNvx4CharArray1& A, const QString& S);
void CharArray2_FromString(TNvx4CharArray2& A, const QString& S);

// ---- Dynamic arrays ----
inline void DynArray_AddString(QStringList& A, const QString& S) { A.append(S); }
inline int32_t DynArray_AddInteger(std::vector<int32_t>& A, int32_t V)
{
    A.push_back(V);
    return static_cast<int32_t>(A.size()) - 1;
}
inline int32_t DynArray_AddRange(TRangeArray& A, const TQkRange& R)
{
    A.push_back(R);
    return static_cast<int32_t>(A.size()) - 1;
}
inline void DynArray_AddIntegers(std::vector<int32_t>& A, const std::vector<int32_t>& B)
{
    A.insert(A.end(), B.begin(), B.end());
}
// Sorts by StartIndex, then by end index.
void DynArray_SortRanges(TRangeArray& A);
