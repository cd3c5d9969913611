#pragma once
// TNvx4ABCBuffer: one document text scanned into lines, comments, line types
// and one parse-info record per section. It is built anew from the whole text
// on every compile and never changes the document; edits come back as text
// replacement items.

#include "Nvx4.ABC.Common.h"
#include "Nvx4.ABC.SectionAttachments.h"
#include "Nvx4.ABC.SectionFonts.h"
#include "Nvx4.ABC.SectionLyrics.h"
#include "Nvx4.ABC.SectionOptions.h"
#include "Nvx4.ABC.SectionPage.h"
#include "Nvx4.ABC.SectionTitle.h"
#include "Nvx4.ABC.SymbolCommon.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

enum TNvx4ABCLineType : uint8_t {
    altEmptyOrComment,
    altSectionNone,
    altSectionOptions_Start,
    altSectionOptions_Continue,
    altSectionFonts_Start,
    altSectionFonts_Continue,
    altSectionTitle_Start,
    altSectionTitle_Continue,
    altSectionVoice_Start,
    altSectionVoice_Continue,
    altSectionLyrics_Start,
    altSectionLyrics_Continue,
    altSectionAttachments_Start,
    altSectionAttachments_Continue,
    altSectionPage_Start,
    altSectionPage_Continue,
    altSectionUnknown_Start,
    altSectionUnknown_Continue,
    altSectionVoice_Prefix_Start,
    altSectionVoice_Prefix_Continue,
    altSectionLyrics_Prefix_Start,
    altSectionLyrics_Prefix_Continue,
    altSectionTitle_Item,
    altSectionFonts_Item,
    altSectionOptions_Item,
    altSectionAttachments_Item,
    altSectionPage_Item,
    altSectionNone_LyricsPrefix_Start,
    altSectionNone_LyricsPrefix_Continue,
    altSectionNone_PrefixVoice_Start,
    altSectionNone_PrefixVoice_Continue,
    altSectionNone_PrefixNone,
    altReserved
};

enum TNvx4LinePrefixType : uint8_t { nlptNone, nlptVoice, nlptLyrics, nlptTempVoice };

struct TrecNvx4ABCParseInfo_Section_Voice : TrecNvx4ABCSectionRanges {
    // The last voice prefix met.
    TQkRange PrefixRange;
    // The basic symbols in text order, owned here; stored records do not
    // change (see ParseRecord_Settle), and only AddItem stores them.
    std::vector<PNvx4ABCParseInfo_BasicSymbol> Buffer;

    TrecNvx4ABCParseInfo_Section_Voice() = default;
    TrecNvx4ABCParseInfo_Section_Voice(TrecNvx4ABCParseInfo_Section_Voice&&) = default;
    TrecNvx4ABCParseInfo_Section_Voice& operator=(TrecNvx4ABCParseInfo_Section_Voice&&) = default;
    ~TrecNvx4ABCParseInfo_Section_Voice() { FreeRecords(); }

    // Appends a record only when its header is valid.
    void AddItem(PNvx4ABCParseInfo_BasicSymbol AItem);
    void Clear();
    int32_t GetCount() const { return static_cast<int32_t>(Buffer.size()); }
    bool BufferIsEmpty() const { return Buffer.empty(); }

private:
    void FreeRecords();

    // The places in Buffer of the records not left to their pool, ascending:
    // freeing reads only these.
    std::vector<int32_t> RecordsToDestroy;
};

// The basic-symbol records of the .Voice section come from the buffer's own
// record pool and live as long as the buffer. A buffer given a slab reserve
// carves them from the reserve's slabs, and its model the symbols too; the
// reserve must outlive the buffer and every model built from it.
class TNvx4ABCBuffer {
    THeapSlabReserve* FSlabReserve;
    // Declared before the records, so that it outlives every record read from it.
    TNvx4ParseRecordPool FRecordPool;

public:
    explicit TNvx4ABCBuffer(const QString& AABCText, THeapSlabReserve* ASlabReserve = nullptr);
    TNvx4ABCBuffer(const TNvx4ABCBuffer&) = delete;
    TNvx4ABCBuffer& operator=(const TNvx4ABCBuffer&) = delete;

    // The reserve the buffer's model takes its pools' slabs from; nullptr: the heap.
    THeapSlabReserve* GetSlabReserve() const { return FSlabReserve; }

    const QString& GetABCText() const { return FABCText; }
    QString GetABCTextFromRange(const TQkRange& ARange) const;

    int32_t GetABCLinesCount() const { return static_cast<int32_t>(LineRangeArray.size()); }
    bool CheckLineIndex(int32_t ALineIndex) const { return ALineIndex >= 0 && ALineIndex < GetABCLinesCount(); }
    QString GetABCTextOfLine(int32_t ALineIndex) const;
    int32_t GetLineIndexFromPos(int32_t APos) const;
    bool GetRowColFromPos(int32_t APos, int32_t& Row, int32_t& Col) const;

    bool LineWithCommnet(int32_t LineIndex) const;
    bool LineWithNonCommnet(int32_t LineIndex) const;
    bool LineIsEmpyOrComment(int32_t LineIndex) const { return !LineWithNonCommnet(LineIndex); }
    bool LineIsNonEmpy(int32_t LineIndex) const { return LineWithCommnet(LineIndex) || LineWithNonCommnet(LineIndex); }
    bool LineIsOptionItem(int32_t ALineIndex) const;
    bool LineIsFontItem(int32_t ALineIndex) const;
    bool LineIsTitleItem(int32_t ALineIndex) const;
    bool LineIsAttachmentsItem(int32_t ALineIndex) const;
    bool LineIsPageItem(int32_t ALineIndex) const;
    bool WithPrefix_Voice(int32_t ALineIndex) const;
    bool WithPrefix_Lyrics(int32_t ALineIndex) const;
    TNvx4ABCLineType GetLineTypeFromSectionName(int32_t ALineIndex, TQkRange& SectionNameRange) const;
    TNvx4LinePrefixType GetLineTypeFromPrefix(int32_t ALineIndex, TQkRange& PrefixRange) const;
    static TNvx4ABCLineType GetLineTypeFromLinePrefixType(TNvx4LinePrefixType APrefixType);
    TNvx4ABCLineType GetLineType(int32_t ALineIndex) const;

    TQkRange GetLineIndexRange_SectionOptions() const { return GetSectionLineIndexRange(astOptions); }
    TQkRange GetLineIndexRange_SectionFonts() const { return GetSectionLineIndexRange(astFonts); }
    TQkRange GetLineIndexRange_SectionTitle() const { return GetSectionLineIndexRange(astTitle); }
    TQkRange GetLineIndexRange_SectionVoice() const { return GetSectionLineIndexRange(astVoice); }
    TQkRange GetLineIndexRange_SectionLyrics() const { return GetSectionLineIndexRange(astWords); }
    TQkRange GetLineIndexRange_SectionAttachments() const { return GetSectionLineIndexRange(astAttachments); }
    TQkRange GetLineIndexRange_SectionPage() const { return GetSectionLineIndexRange(astPage); }
    TQkRange GetSectionLineIndexRange(TNvx4ABCSectionType Section) const;
    TQkRange GetSectionABCTextRange(TNvx4ABCSectionType Section) const;
    // No line names one of the seven sections.
    bool NoKeyWord() const;
    // The last line of the section's range with a comment or non-blank text; -1 when none.
    int32_t GetLastNonEmptyLine_Section(TNvx4ABCSectionType Section) const;

    // Applies the .Fonts items to the fonts of the usages.
    void UpdateFonts();
    // Applies every option line to the global document options.
    void UpdateOptions() const;

    bool FormatSectionVoice_RemoveBlankLines(TNvx4ABCTextReplaceItems& TextReplaceItems) const;
    bool FormatSectionAttachments_RemoveBlankLines(TNvx4ABCTextReplaceItems& TextReplaceItems) const;
    bool FormatSectionVoice_RemoveComment(TNvx4ABCTextReplaceItems& TextReplaceItems) const;

    // ---- Voice insert positions and appending ----
    // The item that appends ASymbolText as a voice line ending with a
    // return (the two-argument form below, answered as an item).
    TrecNvx4ABCTextReplaceItem SectionVoice_AppendSymbol(const QString& ASymbolText) const;

    // ---- New documents and templates (file text: every line ends with CR LF) ----
    // The header line and the seven sections, each name followed by two blank
    // lines; .Title holds its seven item names, .Voice the line " $ ".
    static QString CreateEmptyDoc();
    // The template's lines with its content sections cleared (its options and
    // fonts kept); the empty document when the file cannot be read.
    static QString CreateEmptyDocFromTemplateFile(const QString& ATemplateFile);
    // Clears .Title, .Voice, .Words, .Attachments and .Page; .Options and .Fonts stay.
    static void ClearSectionsForMakeTemplate(QStringList& ABCText_Lines);
    // Replaces the section's lines by its name and two blank lines (.Title
    // keeps its "LinePos" line, .Voice gets " $"); false when not found.
    static bool ClearSection(QStringList& ABCText_Lines, TNvx4ABCSectionType SectionType);
    // The line indexes from the section's name line (case ignored) to the
    // line before the next section name; (-1, 0) when it has none.
    static TQkRange GetSectionLineRange(const QStringList& ABCText_Lines, TNvx4ABCSectionType Section);
    // "." and the letters and digits after it, for a line of more than four
    // characters that begins with "."; else empty.
    static QString GetSectionName(const QString& ABCText_Line);
    // The first line of the .Title section that contains "LinePos"; else empty.
    static QString GetTextOfTitleLinePos(const QStringList& ABCText_Lines);
    // The empty document with ABCText_Section_Title as the only line after
    // ".Title" and, after ".Voice", ABCText_Section_Voice and a line " $ ".
    static QString CreateNewDoc_FromTitleSectionAndVoiceSction(const QString& ABCText_Section_Title,
                                                               const QString& ABCText_Section_Voice);

    // ---- Section edits: one replacement item each, against this text ----
    // (Nvx4.ABC.Buffer.SectionEdits.cpp.) A missing section is appended
    // whole at the end of the text: CR, its name, CR, the item's text, CR.
    // An item that cannot be computed stays invalid and the call answers false.
    // Appends a symbol text to .Voice, with " $ " closing its line.
    bool SectionVoice_AppendSymbol(const QString& ASymbolText, TrecNvx4ABCTextReplaceItem& ATextReplaceItem) const;
    // Appends a verse line to .Words.
    bool SectionLyrics_AppendLyricsVerse(const QString& ABCText_LyricsVerse,
                                         TrecNvx4ABCTextReplaceItem& ATextReplaceItem) const;
    // Appends an attachment line (its whole text) to .Attachments.
    bool SectionAttachments_AddItemText(const QString& AItemText, TrecNvx4ABCTextReplaceItem& ATextReplaceItem) const;
    // Appends the item's line to .Attachments.
    bool SectionAttachments_AddItem(const TrecNvx4SectionItem_Attachments& NewItem,
                                    TrecNvx4ABCTextReplaceItem& ATextReplaceItem) const
    {
        return SectionAttachments_AddItemText(NewItem.ToABCText(), ATextReplaceItem);
    }
    // Appends a page item after an empty line; a memo without text is refused
    // (its line would not read back).
    bool SectionPage_AddItem(const TrecNvx4SectionItem_Page& NewItem, TrecNvx4ABCTextReplaceItem& ATextReplaceItem) const;
    // Replaces the first option item of NewItem's type in place, else adds its line.
    bool SectionOptions_EditItem(const TrecNvx4ABCParseInfo_OptionItem& NewItem,
                                 TrecNvx4ABCTextReplaceItem& ATextReplaceItem) const;
    // Replaces the first font item of NewItem's usage in place, else adds its line.
    bool SectionFonts_EditItem(const TrecNvx4ABCParseInfo_FontInfo& NewItem,
                               TrecNvx4ABCTextReplaceItem& ATextReplaceItem) const;
    // The current fonts of the seven title-block usages (Intro .. Expression)
    // written into .Fonts; without a .Fonts section one item appends one
    // section holding all seven lines.
    bool SectionFonts_UpdateAllTitleBlockFonts(TNvx4ABCTextReplaceItems& ATextReplaceItems) const;
    // Rewrites the whole .Title section.
    bool SectionTitle_EditTitleBlock(const TrecNvx4SectionTitleBuffer& NewTitleBlock,
                                     TrecNvx4ABCTextReplaceItem& ATextReplaceItem) const;
    // Where the first symbol goes in a .Voice section without symbols: -1
    // when it holds some, 0 without the section, else just past its name line.
    int32_t SectionVoice_GetInsertPosWhenBufferIsEmtpy() const;
    // Just after the last voice symbol; -1 when there is none.
    int32_t SectionVoice_GetLastInsertPosWhenBufferIsNonEmtpy() const;
    // The start of the line after ALine; the text length after the last
    // line; -1 for a bad line index.
    int32_t GetNextLineStart(int32_t ALine) const;

    TRangeArray LineRangeArray;
    TRangeArray CommentRangeArray;
    TTwoDimArrayOfTQkRange NonCommentRangesArrayArray;
    std::vector<TNvx4ABCLineType> LineTypeArray;
    TrecNvx4ABCParseInfo_Section_Options Section_Options;
    TrecNvx4ABCParseInfo_Section_Fonts Section_Fonts;
    TrecNvx4ABCParseInfo_Section_Title Section_Title;
    TrecNvx4ABCParseInfo_Section_Voice Section_Voice;
    TrecNvx4ABCParseInfo_Section_Lyrics Section_Lyrics;
    TrecNvx4ABCParseInfo_Section_Attachments Section_Attachments;
    TrecNvx4ABCParseInfo_Section_Page Section_Page;
    std::vector<TrecNvx4FontCheckInfoItem> FontsCheckInfoArray;

private:
    // The line and the end of each item that the line types read into the
    // attachments section, in line order, until the section scan takes the
    // section's ranges.
    struct TAttachmentsItemRead {
        int32_t Line = -1;
        int32_t End = -1;
    };
    std::vector<TAttachmentsItemRead> FAttachmentsItemsRead;

    void Scan_OverAll();
    void GetAllLinesType();
    void ComputeSectionLineRanges();
    // The line's first non-comment segment, (-1, 0) when it has none.
    TQkRange FirstSegment(int32_t ALineIndex) const;
    // Reads the item lines of a section whose items stand one per line:
    // the name line starts the section's text range, each item extends it.
    template <typename TItem, typename TSection, typename TReadItem, typename TAddItem>
    void ScanItemSection(TNvx4ABCSectionType ASection, TNvx4ABCLineType AItemType, TSection& ARecord,
                         TReadItem AReadItem, TAddItem AAddItem);
    void ScanSection_Options();
    void ScanSection_Fonts();
    void ScanSection_Title();
    void ScanSection_Voice();
    void ScanSection_Lyrics();
    void ScanSection_Attachments();
    void ScanSection_Page();
    // Whether the line reads as an attachments item; the item is read into
    // the section in its place, so that each such line is read once.
    bool ReadAttachmentsLine(int32_t ALineIndex);
    void ReserveAttachmentsItems();
    // Reads the basic symbols of one segment; ATokens is working room.
    void ScanVoiceSegment(const TQkRange& ASegment, TRangeArray& ATokens);
    bool RemoveBlankLinesOfSection(TNvx4ABCSectionType ASection, TNvx4ABCTextReplaceItems& TextReplaceItems) const;
    // Section edits: the section absent (or the text naming none); the item
    // appending the whole section; lines inserted at a position.
    bool SectionIsMissing(TNvx4ABCSectionType ASection) const;
    bool AppendWholeSection(TNvx4ABCSectionType ASection, const QString& AItemsText,
                            TrecNvx4ABCTextReplaceItem& ATextReplaceItem) const;
    bool InsertAt(int32_t APos, const QString& ANewText, TrecNvx4ABCTextReplaceItem& ATextReplaceItem) const;
    // The start of the line after the section's last non-empty line; -1 when none.
    int32_t SectionAppendPos(TNvx4ABCSectionType ASection) const;
    // Replaces AOldRange (an item found in the section) or adds the line.
    bool EditSectionItem(TNvx4ABCSectionType ASection, const TQkRange& AOldRange, const QString& AItemText,
                         TrecNvx4ABCTextReplaceItem& ATextReplaceItem) const;

    QString FABCText;
    TQkRange FSectionLineRanges[ABCSectionTypeCount];
};
