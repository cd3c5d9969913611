/*
 * Feeds ABC text to the text readers and checks the elements, token ranges and end positions they
 * report. A text is split into blanks, plain runs and brace groups, and a quoted text may carry
 * control options right behind its closing quote. End positions are inclusive and count raw
 * characters, escapes included, whereas element texts are compared after decoding. Where two
 * elements must agree, ElementFields flattens each into one string.
 */
#include "Nvx4.ABC.SymbolText.h"

#include "NotationTestSupport.h"
#include "Nvx4.ABC.ControlOptions.h"
#include "Nvx4.ABC.Keywords.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// The elements of a whole text read unquoted; ElementCount -1 when it does not read.
struct TReadText {
    TrecNvx4ABCParseInfo_Text Info;
    bool bRead = false;

    // Reads at once, so the accessors below work on a finished result. They use at(), which throws
    // on an index past the end, and the tests therefore assert the count first.
    explicit TReadText(const QString& AText) { bRead = ABC_Parse_WholeText(AText, Info); }
    int32_t Count() const { return bRead ? static_cast<int32_t>(Info.ElementArrayWithParseInfo.size()) : -1; }
    const TRecNvx4TextElement& Element(int32_t i) const { return Info.ElementArrayWithParseInfo.at(i).Element; }
    const TrecNvx4ABCParseInfo_SymbolHeader& Header(int32_t i) const
    {
        return Info.ElementArrayWithParseInfo.at(i).Header;
    }
};

// The fields of an element that its readers fill, as one text to compare.
QString ElementFields(const TRecNvx4TextElement& AElement)
{
    const TRecNvx4TextElement& e = AElement;
    // PureNote is not listed, and of ChordPitches only the count is, so a test that depends on
    // those has to compare them itself. A field added to the element is compared only once it is
    // listed here.
    QStringList fields{QString::number(e.aType), QString::number(e.WhiteSpaceCount), QString::number(e.Gap),
                       e.NormalText, e.MultiLineRightAlignText, e.KeyAndMeters.ToABCString(true),
                       QString::number(e.Tempo), QString::number(e.TempoIsType), e.ComplexPlay.Get().ToHMIText(),
                       QString::number(e.bGraceIsRight), QString::number(e.bGraceIs8th),
                       QString::number(e.GracePitches.size()), QString::number(e.ChordPitches.size()),
                       QString::number(e.ChordSubStyle), e.BarNumber_Text, QString::number(e.BarNumber_FrameType),
                       QString::number(e.Arc_Length), QString::number(e.Arc_Style), QString::number(e.WaveLine_bVert),
                       QString::number(e.WaveLine_Length), QString::number(e.WaveLine_AType),
                       QString::number(e.SolidLine_bVert), QString::number(e.SolidLine_Length),
                       QString::number(e.GeneralLine_Type), QString::number(e.GeneralLine_bVert),
                       QString::number(e.GeneralLine_Length), e.GeneralLine_Text,
                       QString::number(e.GeneralLine_TextPos), QString::number(e.GeneralLine_bFangZiIsDown),
                       QString::number(e.Rectangle_Size.Width), QString::number(e.Rectangle_bFilled),
                       QString::number(e.Ellipse_Size.Height), QString::number(e.Ellipse_bDashed),
                       QString::number(e.InsideMeasure_type), QString::number(e.InsideMeasure_Length),
                       e.InsideMeasure_Text, e.ChordName_Text, e.NoteWithCircle_Text, e.ScatterText,
                       e.LinesAndCurves_Str, QString::number(e.Params_Overlay.bFullOverlay), e.BeatDrawing_Str};
    for (const TrecNvx4Pitch& pitch : e.GracePitches)
        fields << QString::number(pitch.ToMidiNote(0));
    return fields.join(u'|');
}

// The one element a brace group or word reads as.
TrecNvx4ABCParseInfo_TextElement ReadOne(const QString& AText, int32_t& AEnd)
{
    // The check below is EXPECT_TRUE because GoogleTest allows its fatal ASSERT macros only in
    // functions that return void. After a failed read the caller still gets info as the reader
    // left it.
    TrecNvx4ABCParseInfo_TextElement info;
    EXPECT_TRUE(ABC_Parse_TextElement(AText, Whole(AText), info, AEnd));
    return info;
}

} // namespace

// ---------------------------------------------------------------------------
// The element reader

TEST(TextElementReaderTest, BraceGroupsGoToTheFirstReaderThatTakesThem)
{
    // ParseType is coarser than Type: wave, solid and general lines all report pitText_BarNumber,
    // and cnn, nwc and sct all report pitText_Arc. Upper and lower case keywords both match, as
    // GAP and gap show. A group that fits no notation ends as normal text and is not an error.
    struct Case {
        const char* Text;
        TNvx4TextElementType Type;
        TNvx4ABCParseInfoType ParseType;
        TNvx4ABCTokenType Token;
    } cases[] = {
        {"{GAP:2}", stetGap, pitText_Gap, ttNumber},
        {"{gap:2}", stetGap, pitText_Gap, ttNumber},
        {"{qyy:12}", stetGrace, pitText_Grace, ttString},
        {"{HYY:12}", stetGrace, pitText_Grace, ttString},
        {"{bny:12}", stetBarNumber, pitText_BarNumber, ttString},
        {"{Bny:12,1}", stetBarNumber, pitText_BarNumber, ttString},
        {"{wlh:10}", stetWaveLine, pitText_BarNumber, ttString},
        {"{slv:10}", stetSolidLine, pitText_BarNumber, ttString},
        {"{glh:1,10}", stetGeneralLine, pitText_BarNumber, ttString},
        {"{J.=80}", stetTempo, pitText_Tempo, ttNumber},
        {"{cpo:PT=90}", stetComplexPlay, pitText_Tempo, ttNumber},
        {"{[135],SubStyleZip}", stetChord, pitText_Chord, ttString},
        {"{rct:10,5,False}", stetRectangle, pitText_Rectangle, ttString},
        {"{ovl:10,5,False}", stetOverlay, pitText_Rectangle, ttString},
        {"{els:10,5,False}", stetEllipse, pitText_Ellipse, ttString},
        {"{arc:10,1}", stetArc, pitText_Arc, ttString},
        {"{ims:0,20,4}", stetInsideMeasure, pitText_Arc, ttString},
        {"{cnn:C7}", stetChordName, pitText_Arc, ttString},
        {"{nwc:5}", stetNoteWithCircle, pitText_Arc, ttString},
        {"{sct:30,ab}", stetScatterText, pitText_Arc, ttString},
        {"{lac:1,2}", stetLinesAndCurves, pitText_Arc, ttString},
        {"{hpf:2/4}", stetBeatDrawing, pitText_Arc, ttString},
        {"{1=bE,3/4}", stetKeyAndMeters, pitText_KeyAndMeters, ttString},
        {"{2/4}", stetKeyAndMeters, pitText_KeyAndMeters, ttString},
        {"{5g_}", stetPureNote, pitText_PureNote, ttString},
        {"{xyz}", stetNormalText, pitText_Text, ttString},  // starts like a drum note, but is none
        {"{Allegro}", stetNormalText, pitText_Text, ttString},
        {"{J=9}", stetNormalText, pitText_Text, ttString}, // tempo out of range
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Text);
        const QString text = QString::fromUtf8(c.Text);
        int32_t end = -1;
        const TrecNvx4ABCParseInfo_TextElement info = ReadOne(text, end);
        // The end is the index of the closing brace: "{GAP:2}" has seven characters and ends at 6.
        EXPECT_EQ(end, text.size() - 1);
        EXPECT_EQ(info.Element.aType, c.Type);
        EXPECT_EQ(info.Header.aType, c.ParseType);
        ASSERT_EQ(info.Header.TokenItems.size(), 1);
        EXPECT_EQ(info.Header.TokenItems[0].aType, c.Token);
        EXPECT_EQ(info.Header.TokenItems[0].ABCTextRange, Whole(text));
    }
}

TEST(TextElementReaderTest, ANewElementIsAnInvalidOne)
{
    TRecNvx4TextElement used;
    // Starts from a filled element so that SetToInvalid has something to clear; the assignments
    // below fill the key, the note and the play record as well.
    ASSERT_TRUE(ABC_ParseTextElement_BarNumber("bny:12,1", Whole(QStringLiteral("bny:12,1")), used));
    used.KeyAndMeters.Key.MainKey = 3;
    used.PureNote.Duration = sd4th;
    used.ComplexPlay.Edit().aType = cptTempo;
    used.SetToInvalid();
    // The expected value is the constructor's own result, so the constructor and SetToInvalid have
    // to be changed together.
    const TRecNvx4TextElement made;
    EXPECT_EQ(ElementFields(made), ElementFields(used));
    EXPECT_EQ(made.KeyAndMeters.Key, used.KeyAndMeters.Key);
    EXPECT_EQ(made.PureNote.ToABCText(false), used.PureNote.ToABCText(false));
    EXPECT_EQ(made.ComplexPlay.Get().aType, used.ComplexPlay.Get().aType);
}

// Reading by tag must give the same answer as calling the reader directly. Whether a text reads at
// all is not asserted, so shortened ones such as "bny:" and "arc:10" can stand beside full ones.
TEST(TextElementReaderTest, ATagReadsWithTheReaderOfItsKind)
{
    using TReader = bool (*)(const QString&, const TQkRange&, TRecNvx4TextElement&);
    const struct Case {
        TNvx4TextElementTag Tag;
        const char* Inside;
        TReader Reader;
    } cases[] = {
        {tetGap, "GAP:2", ABC_ParseTextElement_Gap},
        {tetBarNumber, "bny:12,0", ABC_ParseTextElement_BarNumber},
        {tetBarNumber, "bny:", ABC_ParseTextElement_BarNumber},
        {tetWaveLineV, "wlv:10,3", ABC_ParseTextElement_WaveLine},
        {tetSolidLineH, "slh:6", ABC_ParseTextElement_SolidLine},
        {tetGeneralLineV, "glv:1,10,x,2,True", ABC_ParseTextElement_GeneralLine},
        {tetRectangle, "rct:4,3,False,True", ABC_ParseTextElement_Rectangle},
        {tetEllipse, "els:3,2,True", ABC_ParseTextElement_Ellipse},
        {tetOverlay, "ovl:1,2,True", ABC_ParseTextElement_Overlay},
        {tetArc, "arc:10,1", ABC_ParseTextElement_Arc},
        {tetArc, "arc:10", ABC_ParseTextElement_Arc},
        {tetInsideMeasure, "ims:0,20,4", ABC_ParseTextElement_InsideMeasure},
        {tetScatterText, "sct:30,ab", ABC_ParseTextElement_InnerText},
        {tetBeatDrawing, "hpf:2/4", ABC_ParseTextElement_InnerText},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Inside);
        const QString inside = QString::fromUtf8(c.Inside);
        TRecNvx4TextElement byTag, byReader;
        const bool bByTag = ABC_ReadTextElementOfTag(c.Tag, inside, Whole(inside), byTag);
        EXPECT_EQ(bByTag, c.Reader(inside, Whole(inside), byReader));
        // Compared even when both return false, so what is left in the element after a failure has
        // to match too.
        EXPECT_EQ(ElementFields(byTag), ElementFields(byReader));
    }
}

TEST(TextElementReaderTest, GroupsThatNoReaderTakesStayTextWithTheirBraces)
{
    int32_t end = -1;
    QString text;
    ASSERT_TRUE(ReadOne("{xyz}", end).Element.IsNormalText(text));
    EXPECT_EQ(text, "{xyz}");
    ASSERT_TRUE(ReadOne("{}", end).Element.IsNormalText(text));
    EXPECT_EQ(text, "{}");
    EXPECT_EQ(end, 1);
    // The reader sees a backslash followed by s, which stands for a blank. It is decoded although
    // no reader took the group.
    ASSERT_TRUE(ReadOne("{a\\sb}", end).Element.IsNormalText(text));
    EXPECT_EQ(text, "{a b}"); // escapes decoded
}

// Without a closing brace there is no group, so the run goes on through the second brace at index
// 3 and stops before the blank at index 5, which gives an end of 4.
TEST(TextElementReaderTest, AnUnmatchedBraceIsTextUpToTheNextBlank)
{
    int32_t end = -1;
    QString text;
    ASSERT_TRUE(ReadOne("{ab{c d", end).Element.IsNormalText(text));
    EXPECT_EQ(text, "{ab{c");
    EXPECT_EQ(end, 4);
}

TEST(TextElementReaderTest, BlanksAreOneElementCountedDecoded)
{
    int32_t end = -1;
    TrecNvx4ABCParseInfo_TextElement info = ReadOne("   x", end);
    EXPECT_EQ(info.Element.aType, stetWhiteSpace);
    EXPECT_EQ(info.Element.WhiteSpaceCount, 3);
    EXPECT_EQ(end, 2);
    EXPECT_EQ(info.Header.aType, pitText_WhiteSpace);

    // Before x stand a space, the two-character escape and a tab: three blanks in four raw
    // characters, so the end is 3 where the three plain spaces above end at 2.
    info = ReadOne(" \\s\tx", end); // an escaped blank counts as one
    EXPECT_EQ(info.Element.WhiteSpaceCount, 3);
    EXPECT_EQ(end, 3);
}

TEST(TextElementReaderTest, PlainTextRunsToABraceOrABlank)
{
    const TReadText read("ab{GAP:2}c\\x0064 e");
    ASSERT_EQ(read.Count(), 5);
    QString text;
    ASSERT_TRUE(read.Element(0).IsNormalText(text));
    EXPECT_EQ(text, "ab");
    EXPECT_EQ(read.Element(1).aType, stetGap);
    ASSERT_TRUE(read.Element(2).IsNormalText(text));
    EXPECT_EQ(text, "cd");
    // The range covers the raw text: c and the six-character escape start at 9 and take 7
    // characters, although they decode to the two letters cd. Create takes a start and a length.
    EXPECT_EQ(read.Header(2).ABCTextRange, TQkRange::Create(9, 7));
    EXPECT_EQ(read.Element(3).WhiteSpaceCount, 1);
    ASSERT_TRUE(read.Element(4).IsNormalText(text));
    EXPECT_EQ(text, "e");
}

// One bad escape discards the whole run it stands in, here a and b as well. The element stays in
// the array and reading goes on behind it: an empty text, the blank, then c.
TEST(TextElementReaderTest, AnEscapeThatDoesNotDecodeEmptiesTheText)
{
    const TReadText read("a\\qb c");
    ASSERT_EQ(read.Count(), 3);
    QString text;
    ASSERT_TRUE(read.Element(0).IsNormalText(text));
    EXPECT_TRUE(text.isEmpty());
    ASSERT_TRUE(read.Element(2).IsNormalText(text));
    EXPECT_EQ(text, "c");
}

TEST(TextElementReaderTest, AnUnusableRangeReadsNothing)
{
    TrecNvx4ABCParseInfo_TextElement info;
    int32_t end = 7;
    // A length of 0 is refused although the text has characters; the second call is the reverse,
    // one character asked of an empty text.
    EXPECT_FALSE(ABC_Parse_TextElement("abc", TQkRange::Create(1, 0), info, end));
    EXPECT_EQ(end, -1);
    EXPECT_FALSE(ABC_Parse_TextElement("", TQkRange::Create(0, 1), info, end));
}

// ---------------------------------------------------------------------------
// The text reader

TEST(TextReaderTest, AQuotedTextAndItsControlOptions)
{
    // The opening quote is at 0, the tempo group at 4 to 9, the closing quote at 10 and the
    // control options at 11 to 19. The blank and the x behind them must stay unread.
    const QString text = "\"1=C{J=90}\"{C:1.500} x";
    TrecNvx4ABCParseInfo_Text info;
    int32_t end = -1;
    ASSERT_TRUE(ABC_Parse_Text(text, Whole(text), true, end, info));
    EXPECT_EQ(end, 19);
    EXPECT_EQ(info.Header.aType, pitText);
    EXPECT_EQ(info.Header.ABCTextRange, TQkRange::Create2(0, 19));
    EXPECT_EQ(info.Value.Text_ABC, "1=C{J=90}");
    EXPECT_FLOAT_EQ(info.Value.ControlOptions.AWCoef.AWCoef, 1.5f);
    TQkRange range;
    ASSERT_TRUE(TokenItems_GetRange(info.Header.TokenItems, ttText, range));
    EXPECT_EQ(range, TQkRange::Create2(0, 10));
    ASSERT_TRUE(TokenItems_GetRange(info.Header.TokenItems, ttControlOptions, range));
    EXPECT_EQ(range, TQkRange::Create2(11, 19));
    ASSERT_EQ(info.ElementArrayWithParseInfo.size(), 2u);
    // The run 1=C is element 0, so the tempo is element 1. Its range counts from the opening
    // quote, not from the start of the stored text.
    EXPECT_EQ(info.GetElementArray()[1].aType, stetTempo);
    EXPECT_EQ(info.ElementArrayWithParseInfo[1].Header.ABCTextRange, TQkRange::Create2(4, 9));
}

// The options group has to follow the closing quote directly. With a blank between them the text
// ends at its quote, index 4, and the options stay at their defaults.
TEST(TextReaderTest, ControlOptionsAfterABlankAreNotTheText)
{
    const QString text = "\"abc\" {C:1.500}";
    TrecNvx4ABCParseInfo_Text info;
    int32_t end = -1;
    ASSERT_TRUE(ABC_Parse_Text(text, Whole(text), true, end, info));
    EXPECT_EQ(end, 4);
    EXPECT_TRUE(info.Value.ControlOptions.IsDefault_All());
}

// In turn: no closing quote, nothing between the quotes, no opening quote, and a single quote that
// cannot be both. A failure also has to overwrite end, preset to 3, and leave a record that is not
// valid.
TEST(TextReaderTest, QuotedTextsThatDoNotRead)
{
    for (const char* bad : {"\"abc", "\"\"", "abc\"", "\""}) {
        SCOPED_TRACE(bad);
        const QString text = QString::fromUtf8(bad);
        TrecNvx4ABCParseInfo_Text info;
        int32_t end = 3;
        EXPECT_FALSE(ABC_Parse_Text(text, Whole(text), true, end, info));
        EXPECT_EQ(end, -1);
        EXPECT_FALSE(info.IsValid());
    }
}

// A line break escape turns off the splitting into elements. Braces around the whole text make it
// a right-aligned multi-line element and are dropped; otherwise everything becomes normal text,
// and even {GAP:2} stays as written.
TEST(TextReaderTest, ATextWithALineBreakEscapeIsOneElement)
{
    const TReadText braced("{甲\\n乙}");
    ASSERT_EQ(braced.Count(), 1);
    EXPECT_EQ(braced.Element(0).aType, stetMultiLineRightAlignText);
    EXPECT_EQ(braced.Element(0).MultiLineRightAlignText, QString::fromUtf8("甲\n乙"));

    const TReadText plain("a {GAP:2}\\nb");
    ASSERT_EQ(plain.Count(), 1);
    QString text;
    ASSERT_TRUE(plain.Element(0).IsNormalText(text));
    EXPECT_EQ(text, "a {GAP:2}\nb");
}

TEST(TextReaderTest, TheElementsAloneAreThoseOfTheRecord)
{
    const char* const texts[] = {
        "{bny:12,1}", "a {BNY:7} b", "{GAP:2}{qyy:12}{hyy:1,true}", "{wlv:10,3}{slh:6}{glv:1,10,x,2,True}",
        "{J.=80}{cpo:PT=90}{[135]}", "{rct:4,3,False}{ovl:1,2,True}{els:3,2,True,True}", "{arc:10,1}{ims:0,20,4}",
        "{cnn:C7}{nwc:5}{sct:30,ab}{lac:1,2}{hpf:2/4}", "1=C{1=bE,3/4}{5g_}", "{xyz}{}{qyz}{bny:}", "{甲\\n乙}",
        "a {GAP:2}\\nb", "  x\\s{", "{a\\qb}", "",
    };
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        const TReadText record(QString::fromUtf8(text));
        const TNvx4TextElementArray elements = ABC_Parse_WholeTextElements(QString::fromUtf8(text));
        // A failed read counts as -1 in the record but gives an empty array here, so the negative
        // count is raised to 0. The assertion also keeps the loop inside the record's array.
        ASSERT_EQ(static_cast<int32_t>(elements.size()), std::max(record.Count(), 0));
        for (size_t i = 0; i < elements.size(); ++i)
            EXPECT_EQ(ElementFields(elements[i]), ElementFields(record.Element(static_cast<int32_t>(i))));
    }
}

TEST(TextReaderTest, AVoiceReadsItsQuotedTextsAsBasicSymbols)
{
    const QString text = "1 \"{J=120}\" 2";
    int32_t end = -1;
    PNvx4ABCParseInfo_BasicSymbol record = ABC_ParseBasicSymbol(text, TQkRange::Create(2, 9), end);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(end, 10);
    // The reader returns the base type, and the cast shows which record it made. The pointer is
    // valid only as long as record lives.
    auto* info = dynamic_cast<TrecNvx4ABCParseInfo_Text*>(record.get());
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->Value.Text_ABC, "{J=120}");
    EXPECT_EQ(info->Value.FontUsage, fuText);
}

// Written without outer blanks, the text must equal the input, control options included; passing
// true puts one blank on each side. Options at their defaults are not written, as "x" shows.
TEST(TextReaderTest, TheRecordWritesBackWhatWasRead)
{
    const QString text = "\"a{GAP:2}\"{C:0,DigitExclude}";
    TrecNvx4ABCParseInfo_Text info;
    int32_t end = -1;
    ASSERT_TRUE(ABC_Parse_Text(text, Whole(text), true, end, info));
    EXPECT_EQ(info.Value.ToABCText(false), text);
    EXPECT_EQ(info.Value.ToABCText(true), " " + text + " ");
    TrecNvx4SymbolText plain;
    plain.Initialize("x");
    EXPECT_EQ(plain.ToABCText(false), "\"x\"");
}

// ---------------------------------------------------------------------------
// Checks

TEST(TextChecksTest, KeyAndMetersAndTempo)
{
    // An empty text passes all three checks. The key and meter check accepts neither plain text
    // nor blanks. The tempo check is looser: it refuses a text that looks like a tempo, J= in
    // either case, but holds no tempo element, and lets unrelated words such as Allegro through.
    struct Case {
        const char* Text;
        bool bKeyAndMeters, bTempo, bNormalOnly;
    } cases[] = {
        {"", true, true, true},
        {"1=C 2/4", false, true, false},         // no braces; a blank is no text
        {"{1=C,2/4}", true, true, false},
        {"{2/4}", true, true, false},
        {"{1=H}", false, true, true},            // "1=" but no key
        {"Allegro", false, true, true},
        {"J=120", false, false, true},           // looks like a tempo but is none
        {"{J=120}", false, true, false},
        {"j=slow", false, false, true},
        {"{J=120}J=", false, true, false},       // a tempo element passes
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Text);
        const TReadText read(QString::fromUtf8(c.Text));
        EXPECT_EQ(read.Info.CheckForKeyAndMeters(), c.bKeyAndMeters);
        EXPECT_EQ(read.Info.CheckForTempo(), c.bTempo);
        EXPECT_EQ(read.Info.IsNormalTextOnly(), c.bNormalOnly);
    }
}

TEST(TextChecksTest, MeterKeyAndTempoOfAText)
{
    struct Case {
        const char* Text;
        int32_t FenZi, FenMu;
        bool bKey;
        float Tempo;
    } cases[] = {
        {"{1=D,3/4}{J=90}{J=60}", 3, 4, true, 90},   // the first tempo stays
        {"{D,6/8}{J.=60}", 6, 8, false, 90},         // a key without "=" is no key change
        {"{2/4}x{1=F}", 2, 4, true, 0},
        {"Allegro", 0, 0, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Text);
        TrecNvx5MeterAndKeyAndTempo value;
        value.SetToDefault();
        ABC_GetMeterAndKeyAndTempoFromText(QString::fromUtf8(c.Text), value);
        EXPECT_EQ(value.Meter, TrecNvx4Meter::Create(c.FenZi, c.FenMu));
        EXPECT_EQ(value.KeyIsValid(), c.bKey);
        EXPECT_FLOAT_EQ(value.Tempo, c.Tempo);
    }
}
