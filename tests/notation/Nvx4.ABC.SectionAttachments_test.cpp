/*
 * Checks the lines of the attachments section, where a line is a header (kind, location, offset),
 * an equal sign and a parameter list that depends on the kind. Most tests read a line through the
 * fixture's helpers and inspect the resulting record, or write a record and read it back. Others
 * cover the parts around this: the header parser alone, the defaults used for new items, the
 * document buffer that collects the section's lines, and the compact form in which a line is kept
 * as the value of its own kind.
 */
#include "Nvx4.ABC.SectionAttachments.h"

#include "DrawingGlobalsScope.h"
#include "Nvx4.ABC.Buffer.h"
#include "NotationTestSupport.h"
#include "Nvx4.ABC.ParamReader.h"

#include <gtest/gtest.h>

namespace {

// Every test starts from the default options (the colours the writers use).
class SectionAttachmentsTest : public ::testing::Test {
protected:
    // The item of one line; ARead the reader's answer.
    static TrecNvx4SectiontItemWithParseInfo_Attachments Read(const QString& ALine, bool& ARead)
    {
        // The item is handed back even when the reading fails, because some tests look at what a
        // failed line leaves behind.
        TrecNvx4SectiontItemWithParseInfo_Attachments item;
        int32_t end = -1;
        ARead = ABC_Parse_AttachmentsItem(ALine, Whole(ALine), item, end);
        return item;
    }
    static TrecNvx4SectiontItemWithParseInfo_Attachments ReadOk(const char* ALine)
    {
        bool bRead = false;
        TrecNvx4SectiontItemWithParseInfo_Attachments item = Read(QString::fromUtf8(ALine), bRead);
        // A fatal ASSERT cannot be used in a function that returns a value, so a failure is
        // recorded here and the caller goes on with the item as it stands.
        EXPECT_TRUE(bRead) << ALine;
        return item;
    }
    static bool Reads(const char* ALine)
    {
        bool bRead = false;
        Read(QString::fromUtf8(ALine), bRead);
        return bRead;
    }

    // The test framework builds a new fixture object for each test, so this scope is entered
    // afresh before each test body and left after it.
    TDrawingGlobalsScope FGlobals;
};

} // namespace

TEST_F(SectionAttachmentsTest, HeadersNameKindLocationAndOffset)
{
    // The parts of a header must touch each other: a blank before the location, before the offset
    // or inside it makes the whole header fail. Location and offset are both required, while the
    // kind name may be in any case. In the rows that fail, Type is a filler that is not compared.
    struct TCase {
        const char* Header;
        bool bRead;
        TNvx4SectionAttachmentsItemType Type;
    };
    const TCase cases[] = {
        {"Text@1,2(0.00,-2.50)", true, satitText},
        {"text@1,2(0,-2.5)", true, satitText},
        {"FANGZI@@3(1.5,0)", true, satitFangZi},
        {"Extend|//(0,-2.5)", true, satitExtend},
        {"Brace@2L(-1.5,-0.5)", true, satitBrace},
        {"Text@1,2 (0,-2.5)", false, satitText},  // a blank before the offset
        {"Text @1,2(0,-2.5)", false, satitText},  // a blank before the location
        {"Text@1,2(0, -2.5)", false, satitText},  // a blank inside the offset
        {"Text(0,-2.5)", false, satitText},       // no location
        {"Text@1,2", false, satitText},           // no offset
        {"Word@1,2(0,-2.5)", false, satitText},   // no such kind
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Header);
        const QString text = QString::fromUtf8(c.Header);
        TrecNvx4SectionItem_Attachments_Header header;
        int32_t end = -1;
        TNvx4ABCTokenInfoItems tokens;
        ASSERT_EQ(ABC_Parse_AttachmentsHeader(text, Whole(text), header, end, tokens), c.bRead);
        if (!c.bRead) {
            // A failed header is marked invalid, so its kind cannot be mistaken for a real one.
            EXPECT_TRUE(header.IsInvalid());
            EXPECT_EQ(end, -1);
            continue;
        }
        EXPECT_EQ(header.aType, c.Type);
        EXPECT_EQ(end, text.size() - 1);
        // The tokens are the whole header, the kind name, the location and the offset, in that
        // order. The offset closes the header, so its last index is the end of the reading.
        ASSERT_EQ(tokens.size(), 4u);
        EXPECT_EQ(tokens[0].aType, ttSectionAttachmentsItemHeader);
        EXPECT_EQ(tokens[3].aType, ttOffset);
        EXPECT_EQ(tokens[3].ABCTextRange.GetEndIndex(), end);
    }
    TrecNvx4SectionItem_Attachments_Header header;
    int32_t end = -1;
    TNvx4ABCTokenInfoItems tokens;
    const QString text = QStringLiteral("Text@3,4(0.5,-1.25)");
    ASSERT_TRUE(ABC_Parse_AttachmentsHeader(text, Whole(text), header, end, tokens));
    // Bar line and note are written counting from 1 but stored counting from 0, so "3,4" gives 2
    // and 3.
    EXPECT_EQ(header.HorzLocation.GetAbsLocate_BarlineAndNote_BarlinePos(), 2);
    EXPECT_EQ(header.HorzLocation.GetAbsLocate_BarlineAndNote_NotePos(), 3);
    EXPECT_FLOAT_EQ(header.OffsetCoef.X, 0.5f);
    EXPECT_FLOAT_EQ(header.OffsetCoef.Y, -1.25f);
    // The offset is written with two decimals, which turns the 0.5 that was read into "0.50".
    EXPECT_EQ(header.ToABCText(), QStringLiteral("Text@3,4(0.50,-1.25)"));
}

TEST_F(SectionAttachmentsTest, EveryKindHasItsDefaultOffset)
{
    struct TCase {
        TNvx4SectionAttachmentsItemType Type;
        const char* Header;
    };
    // The expected offsets are compared as written text, so they are checked to two decimals. A
    // default header is placed at "1,1", the first bar line and first note.
    const TCase cases[] = {
        {satitText, "Text@1,1(0.00,-2.50)"},    {satitFangZi, "FangZi@1,1(0.00,-2.89)"},
        {satitArc, "Arc@1,1(0.00,-1.60)"},      {satitDynamic, "Dynamic@1,1(0.50,-2.50)"},
        {satitExtend, "Extend@1,1(0.00,-2.50)"}, {satitBranch, "Branch@1,1(0.00,-2.70)"},
        {satitBrace, "Brace@1,1(-1.50,-0.50)"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Header);
        TrecNvx4SectionItem_Attachments_Header header;
        header.SetToDefaultFor(c.Type);
        EXPECT_EQ(header.ToABCText(), QString::fromUtf8(c.Header));
    }
    TrecNvx4SectionItem_Attachments_Header header;
    header.SetToInvalid();
    EXPECT_TRUE(header.IsInvalid());
    // 255 lies outside the numbers of the real kinds, which start at 0 and also serve as the index
    // of the kept value.
    EXPECT_EQ(header.aType, 255);
}

TEST_F(SectionAttachmentsTest, ItemLinesNeedAnEqualSignAndTheRequiredParameters)
{
    struct TCase {
        const char* Line;
        bool bRead;
    };
    // How many parameters are required depends on the kind: a text needs its font usage and its
    // words, a bracket its keyword, length and text, and an extension one brace group with at
    // least one glyph. A keyword must match as a whole, so "AttachText1x" is not taken as
    // AttachText1 with something after it.
    const TCase cases[] = {
        {"Text@1,1(0,-2.5) = AttachText1, rit.", true},
        {"Text@1,1(0,-2.5) AttachText1, rit.", false},      // no "="
        {"Text@1,1(0,-2.5) = AttachText1", false},          // the text is missing
        {"Text@1,1(0,-2.5) = Words, rit.", false},           // no such font usage
        {"Text@1,1(0,-2.5) = AttachText1x, rit.", false},    // the keyword runs on
        {"FangZi@1,1(0,-2.89) = Full,30", false},            // the text is missing
        {"FangZi@1,1(0,-2.89) = Half,30,1.", false},         // no such bracket
        {"FangZi@1,1(0,-2.89) = Full,long,1.", false},       // the length is no number
        {"Extend@1,1(0,-2.5) = \\xf00c", false},             // not a brace group
        {"Extend@1,1(0,-2.5) = {1.0, 2.0}", false},          // a position without a glyph
        {"Extend@1,1(0,-2.5) = {}", false},                  // no item
        {"Extend@1,1(0,-2.5) = {\\xf00c}", true},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Line);
        EXPECT_EQ(Reads(c.Line), c.bRead);
    }
    // A line that does not read keeps the text defaults; one whose header
    // read keeps its header.
    bool bRead = true;
    const auto noEqual = Read(QStringLiteral("Text@1,1(0,-2.5)"), bRead);
    EXPECT_TRUE(noEqual.Value.IsText());
    // The two failures differ in what they record. Without the equal sign the parse type stays
    // pitInvalid; with it the type is set although the parameters then fail. The type alone
    // therefore does not tell whether a line was read.
    EXPECT_EQ(noEqual.ParseInfo.aType, pitInvalid);
    const auto noText = Read(QStringLiteral("FangZi@2,1(0,-1) = Full,30"), bRead);
    EXPECT_TRUE(noText.Value.IsFangZi());
    EXPECT_EQ(noText.ParseInfo.aType, pitSectionItem_Attachments);
}

TEST_F(SectionAttachmentsTest, TextParameters)
{
    // Five parameters: a colour without its flag is meant to be used.
    const auto five = ReadOk("Text@1,1(0,-2.5) = Expression, rit., {}, [U], $FFFF0000");
    EXPECT_FALSE(five.Value.Text.bAutoColor);
    EXPECT_EQ(five.Value.Text.Color, 0xFFFF0000u);
    EXPECT_EQ(five.Value.Text.FontUsage, fuExpression);
    EXPECT_EQ(five.Value.Text.Ocupy, (TNvx4AttachmentsOcupyTypes{atotUp}));
    // With no colour given, the automatic colour stays on; naming a colour as the fifth parameter
    // is what turned it off above.
    const auto four = ReadOk("Text@1,1(0,-2.5) = Expression, rit., {}, [U]");
    EXPECT_TRUE(four.Value.Text.bAutoColor);

    // Commas inside a brace group do not split; an optional parameter that
    // does not read keeps its default and the reading goes on.
    const auto all = ReadOk("Text@1,1(0,-2.5) = attachtext2, {J=90}Allegro, {1.5, 2.0}, up, $FF00FF00, false, 1");
    const TrecNvx4SymbolAttachText& text = all.Value.Text;
    EXPECT_EQ(text.FontUsage, fuAttachText2);
    EXPECT_EQ(text.Text_ABC, QStringLiteral("{J=90}Allegro"));
    EXPECT_FLOAT_EQ(text.Transform.Sx, 1.5f);
    EXPECT_FLOAT_EQ(text.Transform.Sy, 2.0f);
    EXPECT_TRUE(text.Ocupy.IsEmpty());
    EXPECT_FALSE(text.bAutoColor);
    EXPECT_TRUE(text.bHide);

    int32_t end = -1;
    bool bRead = false;
    const QString line = QStringLiteral("Text@1,1(0,-2.5) = AttachText1, a, {}, [D], bad  ");
    TrecNvx4SectiontItemWithParseInfo_Attachments item;
    bRead = ABC_Parse_AttachmentsItem(line, Whole(line), item, end);
    ASSERT_TRUE(bRead);
    // "bad" is no colour, so the end stays at the last parameter that did read, the "]" of "[D]".
    // Neither the failed parameter nor the blanks after it are counted.
    EXPECT_EQ(end, line.indexOf(u']'));
}

TEST_F(SectionAttachmentsTest, BracketParameters)
{
    struct TCase {
        const char* Line;
        TNvx4AttachFangZiType Type;
        TNvx4LineSymbolContinueStyle Style;
        bool bAutoAlign;
    };
    // The first keyword does two jobs. Full, Left and Right choose the continue style of a plain
    // bracket, while the other words choose a different type and leave the style at lscsFull.
    // Automatic alignment is the fifth parameter and is on by default, so the True of the second
    // row, which is the fourth, does not touch it.
    const TCase cases[] = {
        {"FangZi@1,1(0,-2.89) = Full,30,1.", afztFangZi, lscsFull, true},
        {"FangZi@1,1(0,-2.89) = Left,30,1.,True", afztFangZi, lscsLeft, true},
        {"FangZi@1,1(0,-2.89) = Right,30,1.,False,False", afztFangZi, lscsRight, false},
        {"FangZi@1,1(0,-2.89) = RepeatNoCount,30,x", afztRepeatNoCount, lscsFull, true},
        {"FangZi@1,1(0,-2.89) = DashedLine,30,x", afztDashedLine, lscsFull, true},
        {"FangZi@1,1(0,-2.89) = Line,30,x", afztLine, lscsFull, true},
        {"FangZi@1,1(0,-2.89) = WaveLine,30,x", afztWaveLine, lscsFull, true},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Line);
        const auto item = ReadOk(c.Line);
        EXPECT_EQ(item.Value.FangZi.FangZiType, c.Type);
        EXPECT_EQ(item.Value.FangZi.ContinueStyle, c.Style);
        EXPECT_EQ(item.Value.FangZi.bAutoAlign, c.bAutoAlign);
    }
    // A full line in order: keyword, length, text, bOcupy, alignment, colour, automatic colour.
    // True then False set bOcupy and clear bAutoAlign, so swapping these two would show up here.
    const auto volta = ReadOk("FangZi@1,1(0,-2.89) = Full,22.5,1.2.,True,False,$FF0000FF,False");
    const TrecNvx4SymbolAttachFangZi& value = volta.Value.FangZi;
    EXPECT_FLOAT_EQ(value.Length, 22.5f);
    EXPECT_EQ(value.Text_ABC, QStringLiteral("1.2."));
    EXPECT_TRUE(value.bOcupy);
    EXPECT_FALSE(value.bAutoAlign);
    EXPECT_EQ(value.Color, 0xFF0000FFu);
    EXPECT_FALSE(value.bAutoColor);

    // The bracket text keeps at most 300 units.
    const QString longLine = QStringLiteral("FangZi@1,1(0,-2.89) = Full,30,") + QString(400, u'x');
    bool bRead = false;
    const auto longText = Read(longLine, bRead);
    ASSERT_TRUE(bRead);
    EXPECT_EQ(longText.Value.FangZi.Text_ABC.size(), AttachFangZi_MaxTextLength);
}

TEST_F(SectionAttachmentsTest, ExtensionParameters)
{
    // Brace groups may be nested, and just the commas outside them separate parameters. The first
    // parameter thus runs to the brace that closes the outer group and is stored as it was
    // written, with the glyph escapes left in place.
    const auto item = ReadOk("Extend@1,1(0,-2.5) = {{1.00, 2.00, \\xf0d4, 1.5}, \\xf00c}, {2.0, 2.0}, [LR], $FF123456, False");
    const TrecNvx4SymbolAttachExtend& value = item.Value.Extend;
    EXPECT_EQ(value.Text_ABC, QStringLiteral("{{1.00, 2.00, \\xf0d4, 1.5}, \\xf00c}"));
    EXPECT_FLOAT_EQ(value.Transform.Sx, 2.0f);
    // The letters in the square brackets name the sides one by one: "[LR]" gives left and right.
    EXPECT_EQ(value.Ocupy, (TNvx4AttachmentsOcupyTypes{atotLeft, atotRight}));
    EXPECT_EQ(value.Color, 0xFF123456u);
    EXPECT_FALSE(value.bAutoColor);
    EXPECT_EQ(item.ParseInfo.TokenItems.front().aType, ttSectionAttachmentsItemHeader);
}

TEST_F(SectionAttachmentsTest, AnItemsTokensAreItsHeadersThenItsParameters)
{
    // Reduces tokens to their types, so that the order can be compared without listing character
    // ranges.
    const auto typesOf = [](const TNvx4ABCTokenInfoItems& ATokens) {
        std::vector<TNvx4ABCTokenType> types;
        for (const TrecNvx4ABCTokenInfoItem& token : ATokens)
            types.push_back(token.aType);
        return types;
    };
    const std::vector<TNvx4ABCTokenType> header{ttSectionAttachmentsItemHeader, ttSectionItemName, ttHorzLocation,
                                                ttOffset};

    const auto text = ReadOk("Text@3,1(0.00,-2.00) = AttachText1, {bny:12,1}, {}, [], $FF000000, True, False");
    std::vector<TNvx4ABCTokenType> types = typesOf(text.ParseInfo.TokenItems);
    // Guards the index accesses below: four header tokens and at least two parameter tokens must
    // exist, otherwise types[4] and types[5] would read past the end.
    ASSERT_GT(types.size(), header.size() + 2);
    EXPECT_EQ(std::vector<TNvx4ABCTokenType>(types.begin(), types.begin() + 4), header);
    EXPECT_EQ(types[4], ttFontUsage);
    EXPECT_EQ(types[5], ttString);
    // The last token belongs to the hide flag, the final parameter of a text line.
    EXPECT_EQ(types.back(), ttBool);

    // A line whose parameters stop reading after the first keeps the
    // header's tokens alone, none of what its kind had taken.
    bool bRead = true;
    // "Full" is taken first, then "x" fails as the length, so a token for the keyword had been
    // available and must be dropped again.
    const auto volta = Read(QStringLiteral("FangZi@1,1(0,-2.89) = Full, x, t"), bRead);
    EXPECT_FALSE(bRead);
    EXPECT_EQ(typesOf(volta.ParseInfo.TokenItems), header);
}

TEST_F(SectionAttachmentsTest, EveryKindsLineReadsBackAsWritten)
{
    std::vector<TrecNvx4SectionItem_Attachments> items;
    // A single record is reused for the samples. push_back stores a copy, so changing the record
    // afterwards does not alter the samples already in the list.
    TrecNvx4SectionItem_Attachments item;

    item.InitializeToText(QStringLiteral("rit."), fuExpression, 0.5f, -3.0f, 1.5f, 1.5f, {atotUp});
    items.push_back(item);
    // Texts holding the list separator, blanks at both ends, a backslash
    // and braces: each must stay one parameter and read back the same.
    item.InitializeToText(QStringLiteral(" a, b {c} \\d "), fuAttachText3, 0, -2.5f, 1, 1, {});
    // Non-default values for the last parameters show that these are written and not left out.
    item.Text.bHide = true;
    item.Text.bAutoColor = false;
    item.Text.Color = 0x80FF0000u;
    items.push_back(item);
    item.SetToDefaultForText();
    // This text and the next are built by setters that produce a shape or a line instead of words.
    // Their element text has to pass through the parameter list as one piece too.
    item.Text.SetABCTextToRectangle({10, 5}, true, false);
    item.Text.Transform.Initialize(1, 1, true, false, rt90, 0);
    items.push_back(item);
    item.SetToDefaultForText();
    item.Text.SetABCTextToGeneralLine(gltDashedLine, false, 20, QStringLiteral("8va"), fztpStart, true);
    items.push_back(item);

    // Covers the bracket types with their default values; the right-hand style, a comma in the
    // text and the other flags come in the separate sample after the loop.
    for (TNvx4AttachFangZiType type : {afztFangZi, afztRepeatNoCount, afztDashedLine, afztLine, afztWaveLine}) {
        item.SetToDefaultForFangZi(type, lscsFull, true);
        items.push_back(item);
    }
    item.SetToDefaultForFangZi(afztFangZi, lscsRight, false);
    item.FangZi.SetText(QStringLiteral("1.,2."));
    item.FangZi.Length = 12.25f;
    item.FangZi.bOcupy = true;
    items.push_back(item);

    item.InitializeToExtend(AttachExtend_LineChar, 0, -2.5f, 1, 1, {});
    items.push_back(item);
    item.InitializeToExtend(AttachExtend_ZhiKuoHaoChar, 1, -1, 2, 0.5f, {atotDown});
    items.push_back(item);
    item.SetToDefaultForExtend();
    // A nested group with two positioned glyph entries, placed by basic index instead of by bar
    // line and note.
    item.Extend.SetABCTextFromEscapedText(QStringLiteral("{{1.00, 2.00, \\xf0d4, 1.50, 1.50}, {\\xf00c}}"));
    item.Header.HorzLocation.InitializeToAbsLocate_BasicIndex(6);
    items.push_back(item);

    for (const TrecNvx4SectionItem_Attachments& written : items) {
        const QString line = written.ToABCText();
        SCOPED_TRACE(line.toStdString());
        bool bRead = false;
        const auto back = Read(line, bRead);
        ASSERT_TRUE(bRead);
        // The comparison is between two written lines, so a field that is lost counts as an error
        // when it shows in the text. The kind is compared on its own.
        EXPECT_EQ(back.Value.ToABCText(), line);
        EXPECT_EQ(back.Value.Header.aType, written.Header.aType);
    }
    // A word with separators reads back as the same real text.
    item.InitializeToText(QStringLiteral("a,b{c}\\d"), fuAttachText1, 0, -2.5f, 1, 1, {});
    bool bRead = false;
    // Equal lines do not prove that the escapes are undone correctly, since a wrong reading could
    // be written back the same way. This part compares the decoded words themselves.
    const auto back = Read(item.ToABCText(), bRead);
    QString real;
    ASSERT_TRUE(back.Value.Text.IsNormalText(real)) << item.ToABCText().toStdString();
    EXPECT_EQ(real, QStringLiteral("a,b{c}\\d"));
}

TEST_F(SectionAttachmentsTest, LinesAreWrittenAsTheirKindsWriteThem)
{
    TrecNvx4SectionItem_Attachments item;
    item.SetToDefaultForFangZi(afztDashedLine, lscsLeft, true);
    // The default colour is cut out of a written bracket instead of being spelled out, which keeps
    // the expected lines independent of its value. It is field 5 counting from 0, after the
    // keyword, length, text and two flags; the default text "1." has no comma that would shift the
    // count.
    const QString color = item.FangZi.ToABCText().section(u',', 5, 5);
    EXPECT_EQ(item.ToABCText(),
              QStringLiteral("FangZi@1,1(0.00,-2.89) = DashedLine,30.00,1.,False,True,%1,True").arg(color));
    item.InitializeToText(QStringLiteral("p"), fuAttachText1, 0, -2.5f, 1, 1, {atotUp, atotDown});
    // A text line lists its parameters even where they are defaults, with a blank after each
    // comma, whereas the bracket line above has none. The sides are written as one word in square
    // brackets, "[UD]".
    EXPECT_EQ(item.ToABCText(),
              QStringLiteral("Text@1,1(0.00,-2.50) = AttachText1, p, {}, [UD], %1, True, False").arg(color));
    item.InitializeToExtend(AttachExtend_LineChar, 0, -2.5f, 1, 1, {});
    // An extension leaves out trailing parameters that are at their defaults. Scaling the width to
    // 2 brings the transform back, but the sides and colour after it remain omitted.
    EXPECT_EQ(item.ToABCText(), QStringLiteral("Extend@1,1(0.00,-2.50) = {\\xf00c}"));
    item.InitializeToExtend(AttachExtend_LineChar, 0, -2.5f, 2, 1, {});
    EXPECT_EQ(item.ToABCText(), QStringLiteral("Extend@1,1(0.00,-2.50) = {\\xf00c}, {2.00, 1.00}"));
}

TEST_F(SectionAttachmentsTest, DialogRecordsStartFromTheKindsDefaults)
{
    TrecNvx4FormInfo_EditAttachments info;
    // A leftover value from earlier use, which the setter must replace with -1 so that the new
    // item is not attached to item 5.
    info.AttachTo = 5;
    info.SetToDefaultForAddFangZi();
    EXPECT_EQ(info.EditType, setAdd);
    EXPECT_EQ(info.AttachTo, -1);
    EXPECT_EQ(info.AttachIndexToChange, -1);
    EXPECT_TRUE(info.Value.IsFangZi());
    EXPECT_TRUE(info.Value.FangZi.bAutoAlign);
    EXPECT_FALSE(info.IsNormalTextOnly());

    info.SetToDefaultForAddText();
    // Real text is plain words; escaped text may hold elements in braces. The same text record
    // therefore counts as normal text or not depending on its content, while brackets and
    // extensions do not count at all.
    info.Value.Text.SetABCTextFromRealText(QStringLiteral("word"));
    EXPECT_TRUE(info.IsNormalTextOnly());
    info.Value.Text.SetABCTextFromEscapedText(QStringLiteral("{bny:12,1}"));
    EXPECT_FALSE(info.IsNormalTextOnly());
    info.SetToDefaultForAddExtend();
    EXPECT_TRUE(info.Value.IsExtend());
    EXPECT_FALSE(info.IsNormalTextOnly());
}

TEST_F(SectionAttachmentsTest, FirstElementTypeOfAText)
{
    // Only the start of the text decides: the same bar number element after an "a" gives
    // stetNormalText.
    EXPECT_EQ(ABC_GetTextFirstElementType(QStringLiteral("{bny:12,1}a")), stetBarNumber);
    EXPECT_EQ(ABC_GetTextFirstElementType(QStringLiteral("a{bny:12,1}")), stetNormalText);
    EXPECT_EQ(ABC_GetTextFirstElementType(QString()), stetInvalid);
}

TEST_F(SectionAttachmentsTest, TheDocumentBufferKeepsEveryItemLine)
{
    // The block comment is removed together with the blank before it, so the first text is "a" and
    // nothing of the comment ends up in a parameter.
    const TNvx4ABCBuffer buffer(Doc({".Voice", "1 2 3", ".Attachments",
                                     "Text@1,1(0,-2.5) = AttachText1, a /* a comment */",
                                     "FangZi@1,2(0,-2.89) = Full,30,1.", "Extend@1,3(0,-2.5) = {\\xf00c}"}));
    const auto& items = buffer.Section_Attachments.Buffer;
    ASSERT_EQ(items.size(), 3u);
    EXPECT_TRUE(items[0].Value.IsText());
    EXPECT_EQ(items[0].Value.GetText().Text_ABC, QStringLiteral("a"));
    EXPECT_TRUE(items[1].Value.IsFangZi());
    EXPECT_TRUE(items[2].Value.IsExtend());
}

// Of two name lines in a row the second opens the section, and one after
// another section opens none: the items outside are not the section's.
TEST_F(SectionAttachmentsTest, TheDocumentBufferKeepsOnlyTheSectionsItems)
{
    // Counting ".Voice" as 0, the name lines are at 2, 4 and 8. The text "a" follows the one at 2,
    // which loses to the one at 4, and "d" follows the one at 8, after another section. Just "b"
    // and "c" remain.
    const TNvx4ABCBuffer buffer(Doc({".Voice", "1 2 3", ".Attachments", "Text@1,1(0,-2.5) = AttachText1, a",
                                     ".Attachments", "Text@1,2(0,-2.5) = AttachText1, b",
                                     "Text@1,3(0,-2.5) = AttachText1, c", ".Page", ".Attachments",
                                     "Text@1,1(0,-2.5) = AttachText1, d"}));
    const auto& items = buffer.Section_Attachments.Buffer;
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].Value.GetText().Text_ABC, QStringLiteral("b"));
    EXPECT_EQ(items[1].Value.GetText().Text_ABC, QStringLiteral("c"));
    // The line range includes the name line that opened the section, so it starts at 4 and ends
    // with the last item at 6.
    EXPECT_EQ(buffer.GetLineIndexRange_SectionAttachments(), TQkRange::Create2(4, 6));
    const TQkRange all = buffer.Section_Attachments.ABCTextRange_All;
    EXPECT_EQ(buffer.GetABCTextFromRange(all).left(12), QStringLiteral(".Attachments"));
    EXPECT_TRUE(buffer.GetABCTextFromRange(all).endsWith(QStringLiteral("AttachText1, c")));
}

TEST_F(SectionAttachmentsTest, CutLinesReadOrFailButWhatReadsWritesBackAsItself)
{
    // Every prefix of lines of each kind: no crash, and whatever reads is
    // written as a line that reads to the same value.
    const char* lines[] = {
        "Text@1,2(0.5,-2.5) = Expression, {J=90}Allegro, {1.5, 2.0, True, False, Rotate90}, [UD], $FF00FF00, "
        "False, True",
        "FangZi@@3(0,-2.89) = Right,22.5,1.2.,True,False,$FF0000FF,False",
        "Extend|//(0,-2.5) = {{1.00, 2.00, \\xf0d4, 1.5}, \\xf00c}, {2.0, 2.0}, [LR], $FF123456, False",
    };
    for (const char* full : lines) {
        const QString line = QString::fromUtf8(full);
        // Runs from the empty string up to and including the full line, so the complete line is
        // tested as well.
        for (int32_t n = 0; n <= line.size(); ++n) {
            const QString cut = line.left(n);
            SCOPED_TRACE(cut.toStdString());
            bool bRead = false;
            const auto item = Read(cut, bRead);
            // A cut that does not read is acceptable here; the point is that it returns normally.
            if (!bRead)
                continue;
            // A shortened line can read with a different value, as when the length 22.5 is cut to
            // 22. The result is therefore compared with its own rewritten form and not with the
            // line it was cut from.
            const QString written = item.Value.ToABCText();
            const auto back = Read(written, bRead);
            ASSERT_TRUE(bRead) << written.toStdString();
            EXPECT_EQ(back.Value.ToABCText().toStdString(), written.toStdString());
        }
    }
}

TEST_F(SectionAttachmentsTest, BranchParameters)
{
    struct TCase {
        const char* Params;
        bool bRead;
    };
    // The order is alignment flag, numerator, denominator, start in eighths, voice. The limits are
    // 99 for the numerator, 9 for the denominator and 0 to 20 for the start; the second row sits
    // on the upper limit of all three. The denominator is narrower than in the meter reader, which
    // takes 99/99. The voice must be a closed brace group that is not empty.
    const TCase cases[] = {
        {"False, 4, 4, 0, {1 2 3}", true},
        {"True, 99, 9, 20, {1, 2}", true},   // a comma inside the voice
        {"False, 100, 4, 0, {1 2 3}", false}, // numerator above 99
        {"False, 4, 10, 0, {1 2 3}", false},  // denominator above 9
        {"False, 4, 4, 21, {1 2 3}", false},  // start above 20 eighths
        {"False, 4, 4, -1, {1 2 3}", false},
        {"False, 4, 4, 0, {}", false},        // an empty voice
        {"False, 4, 4, 0, 1 2 3", false},     // not a brace group
        {"False, 4, 4, 0, {1 2 3", false},    // an open group
        {"maybe, 4, 4, 0, {1 2 3}", false},
        {"False, 4, 4, 0", false},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Params);
        const QString line = QStringLiteral("Branch@1,1(0,-2.7) = ") + QString::fromUtf8(c.Params);
        bool bRead = false;
        const auto item = Read(line, bRead);
        EXPECT_EQ(bRead, c.bRead);
        if (bRead) {
            EXPECT_TRUE(item.Value.IsBranch());
        }
    }
    // Without a lyrics group the reading ends there: what follows is not read.
    const auto noLyrics = ReadOk("Branch@1,1(0,-2.7) = True, 3, 4, 2, {1 2 3}, words, {2.0, 2.0}, []");
    // The voice is returned without its braces, while the stored numbers are those of the line:
    // 3/4 with a start of 2 eighths.
    const TrecNvx4SymbolAttachBranchValue& plain = noLyrics.Value.Branch;
    EXPECT_TRUE(plain.bAutoAlign);
    EXPECT_EQ(plain.InitMeter.FenZi, 3);
    EXPECT_EQ(plain.InitBeatPos_8thCount, 2);
    EXPECT_EQ(plain.GetABCText_Voice(), QStringLiteral("1 2 3"));
    EXPECT_EQ(plain.GetABCText_Lyrics(), QString());
    // The line does hold "{2.0, 2.0}" and "[]" further on, but they come after the word that
    // stopped the reading. Both fields thus show the defaults of a branch, an unchanged transform
    // and the sides up and down.
    EXPECT_TRUE(plain.Transform.IsDefault());
    EXPECT_EQ(plain.Ocupy, (TNvx4AttachmentsOcupyTypes{atotUp, atotDown}));

    // The older melody-difference keywords with bHide present.
    const auto diff = ReadOk("Branch@1,1(0,-2.7) = False, 4, 4, 0, {1 2}, {a b}, {}, [U], True, SubStyleZip, "
                             "Lyric, $FF000000, False, PlayModeAsDiff3, -1, True");
    const TrecNvx4SymbolAttachBranchValue& value = diff.Value.Branch;
    EXPECT_EQ(value.GetABCText_Lyrics(), QStringLiteral("a b"));
    EXPECT_EQ(value.Ocupy, (TNvx4AttachmentsOcupyTypes{atotUp}));
    EXPECT_TRUE(value.bForceUseSubStyle);
    EXPECT_FALSE(value.bAutoColor);
    EXPECT_TRUE(value.bHide);
    // The old keyword becomes the current melody-difference mode. It has to set the passes as
    // well: counted from 0, the index for this line includes 2 but neither 0 nor 1.
    EXPECT_EQ(value.PlayMode, abpmPlayAsMelodyDiff);
    EXPECT_FALSE(value.recPassIndex.Include(0));
    EXPECT_TRUE(value.recPassIndex.Include(2));
    EXPECT_FALSE(value.recPassIndex.Include(1));
    // Without bHide the old keyword is not known and leaves the mode alone.
    const auto unknown = ReadOk("Branch@1,1(0,-2.7) = False, 4, 4, 0, {1 2}, {a b}, {}, [U], True, SubStyleZip, "
                                "Lyric, $FF000000, False, PlayModeAsDiff3, -1");
    // This line differs from the one before just by the missing final True. The keyword can
    // therefore be judged only once it is known whether the bHide parameter follows later in the
    // line.
    EXPECT_EQ(unknown.Value.Branch.PlayMode, abpmAuto);

    // A written branch reads back as itself.
    TrecNvx4SectionItem_Attachments item;
    item.SetToDefaultForBranch();
    item.Branch.Initialize(QStringLiteral("1 2 | 3"), QStringLiteral("a b c"), nssZip, 0.8f);
    item.Branch.PlayMode = abpmPlayAsCh3;
    // The basic index counts from 0 and is written from 1 after "@@", so 3 appears as "@@4".
    item.Header.HorzLocation.InitializeToAbsLocate_BasicIndex(3);
    const QString line = item.ToABCText();
    // Only the start of the line is spelled out; the parameters after the lyrics are covered by
    // the comparison of the two written lines below.
    EXPECT_TRUE(line.startsWith(QStringLiteral("Branch@@4(0.00,-2.70) = False, 4, 4, 0, {1 2 | 3}, {a b c}")));
    bool bRead = false;
    const auto back = Read(line, bRead);
    ASSERT_TRUE(bRead);
    EXPECT_EQ(back.Value.ToABCText(), line);
}

TEST_F(SectionAttachmentsTest, ArcsHairpinsOftenUsedMarksAndBracesReadAndWriteBack)
{
    struct TCase {
        const char* Line;
        TNvx4SectionAttachmentsItemType Type;
    };
    // These rows carry the full parameter lists of four more kinds. Their separators differ
    // between kinds, some with a blank after the comma and some without.
    const TCase cases[] = {
        {"Arc@1,1(0.00,-1.60) = Full,0,10.00,0.00,3,False,1,True,$FF000000,True", satitArc},
        {"Dynamic@1,2(0.50,-2.50) = 15.00, True, False, False, $FF000000, True", satitDynamic},
        {"Often@2,1(-1.00,-0.80) = HuanQi, {1.00,1.00,False,False,Rotate0}, [U], $FF000000, True", satitOften},
        {"Brace@1,1(-1.50,-0.50) = ZhiKuoHao, Right, 15.0, []", satitBrace},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Line);
        const auto item = ReadOk(c.Line);
        EXPECT_EQ(item.Value.Header.aType, c.Type);
        const QString written = item.Value.ToABCText();
        bool bRead = false;
        // The second reading starts from the written form, so a row need not be spelled exactly as
        // the writer would spell it. bRead is filled in by the call inside this comparison and
        // must be checked after it.
        EXPECT_EQ(Read(written, bRead).Value.ToABCText(), written);
        EXPECT_TRUE(bRead);
    }
    EXPECT_FALSE(Reads("Arc@1,1(0,0) = Full,0,10,0,x"));
    // The sides are required for a brace, even when empty: without the final "[]" the line fails,
    // unlike a text, where they may be left out.
    EXPECT_FALSE(Reads("Brace@1,1(0,0) = ZhiKuoHao, Right, 15"));

    // New items start from their kinds' defaults; an often-used mark from its row's offset.
    TrecNvx4FormInfo_EditAttachments info;
    info.SetToDefaultForAddOften(agitoHuanQi);
    EXPECT_EQ(info.Value.Header.ToABCText(), "Often@1,1(-1.00,-0.80)");
    info.SetToDefaultForAddDynamic();
    // The check stops at the "$" that opens the colour, so it does not depend on which default
    // colour is in force.
    EXPECT_TRUE(info.Value.ToABCText().startsWith("Dynamic@1,1(0.50,-2.50) = 15.00, False, False, False, $"));
    info.SetToDefaultForAddBrace();
    EXPECT_EQ(info.Value.ToABCText(), "Brace@1,1(-1.50,-0.50) = ZhiKuoHao, Right, 15.0, []");
    info.SetToDefaultForAddArc();
    EXPECT_TRUE(info.Value.IsArc());
    EXPECT_TRUE(info.Value.Arc.bAutoAlign);
}

// The section keeps each line as its own kind's value only, moved in: a
// line of every kind reads into the alternative of its kind, writes back as
// the line, and hands the record of every kind the same value the record's
// own reading gives.
TEST_F(SectionAttachmentsTest, TheSectionKeepsEachLineAsItsOwnKindOnly)
{
    // The kept item can be moved but not copied, which rules out accidental copies when the
    // section's list is passed around. The size limit fails the build if the item grows to 256
    // bytes or more, for instance by holding the records of several kinds side by side.
    static_assert(!std::is_copy_constructible_v<TrecNvx4AttachmentsItemWithParseInfo>);
    static_assert(sizeof(TrecNvx4AttachmentsItemWithParseInfo) < 256);
    const char* const lines[] = {
        "Text@1,1(0.00,-2.50) = AttachText1, rit.",
        "FangZi@3,1(0.00,-2.89) = Full,30.00,1.,False,True,$FF000000,True",
        "Arc@1,1(0.00,-1.60) = Full,0,10.00,0.00,3,False,1,True,$FF000000,True",
        "Dynamic@1,2(0.50,-2.50) = 15.00, True, False, False, $FF000000, True",
        "Often@2,1(-1.00,-0.80) = HuanQi, {1.00,1.00,False,False,Rotate0}, [U], $FF000000, True",
        "Extend@2,1(0.00,-2.50) = {\\xf00c}",
        "Branch@@4(0.00,-2.70) = False, 4, 4, 0, {1 2 | 3}, {a b c}",
        "Brace@1,1(-1.50,-0.50) = ZhiKuoHao, Right, 15.0, []",
    };
    for (const char* line : lines) {
        SCOPED_TRACE(line);
        const QString text = QString::fromUtf8(line);
        TrecNvx4AttachmentsItemWithParseInfo kept;
        int32_t end = -1;
        ASSERT_TRUE(ABC_Parse_AttachmentsItem(text, Whole(text), kept, end));
        // The kind's number doubles as the index of the alternative that holds its value. The
        // enumerators and the list of alternatives must keep the same order, so a new kind has to
        // be added at the same place in both.
        EXPECT_EQ(kept.Value.Value.index(), static_cast<size_t>(kept.Value.Header.aType));
        const auto record = ReadOk(line);
        // The same line is read twice, into the kept form and into the record with a member per
        // kind, and both must write the same text.
        EXPECT_EQ(kept.Value.ToABCText(), record.Value.ToABCText());
        TrecNvx4SectionItem_Attachments copied;
        // CopyTo fills the full record from the kept form, which is the way to get an independent
        // value out of an item that cannot be copied.
        kept.Value.CopyTo(copied);
        EXPECT_EQ(copied.ToABCText(), record.Value.ToABCText());
        // Moved on, the item keeps its value; a kind's getter of another kind answers its default.
        const TrecNvx4AttachmentsItemWithParseInfo moved = std::move(kept);
        // kept has been moved from by now, so the remaining checks use moved and the separately
        // read record.
        EXPECT_EQ(moved.Value.ToABCText(), record.Value.ToABCText());
        // The text row is left out because its getter returns the real value. For the other kinds
        // GetText still gives a usable record, equal to the text of a newly made item, so callers
        // can ask for it without testing the kind first.
        if (!moved.Value.IsText()) {
            EXPECT_EQ(moved.Value.GetText().ToABCText(), TrecNvx4SectionItem_Attachments().Text.ToABCText());
        }
    }
}
