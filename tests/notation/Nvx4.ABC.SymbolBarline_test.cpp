/*
 * Checks that barlines, accompaniment markers and returns are read from notation text and written
 * back. Each reader takes the text and a range of it, fills a record made of a header (kind,
 * covered range, tokens) and a value, and sets the index of the last character it read. Tables
 * pair a text with the result expected from it, and the round trips write a value and read that
 * text again. The last test reads a whole voice, where these symbols stand between meters and
 * notes and have to be told apart from them.
 */
#include "Nvx4.ABC.SymbolBarline.h"

#include "NotationTestSupport.h"
#include "Nvx4.ABC.Buffer.h"

#include <gtest/gtest.h>

namespace {

// ---------------------------------------------------------------------------
// Barline

TEST(ABCBarlineTest, ReadTable)
{
    // End is the index of the last character read, not one past it, so "||[1.2." with its seven
    // characters gives 6, and a text that does not read gives -1. The longest token that fits is
    // taken: ":|:" is one barline and not ":|" with a colon left over.
    struct Case {
        const char* Text;
        bool bOk;
        TNvx4BarlineStyle Style;
        int32_t End;
        float AWCoef;
        bool bFangZi;
        const char* FangZiText;
    } cases[] = {
        {"|", true, blsNormal, 0, 0, false, ""},
        {"|:", true, blsRepeatStart, 1, 0, false, ""}, // not "|" and then ":"
        {":|", true, blsRepeatEnd, 1, 0, false, ""},
        {"|]", true, blsFinal, 1, 0, false, ""},
        {"||", true, blsDouble, 1, 0, false, ""},
        {"::", true, blsDashed, 1, 0, false, ""},
        {":|:", true, blsRepeatBoth, 2, 0, false, ""},
        {"[|]", true, blsInvisible, 2, 0, false, ""},
        {"|x", true, blsNormal, 0, 0, false, ""},           // the rest is left to the next reader
        {"|{C:x}", true, blsNormal, 0, 0, false, ""},       // options that do not read are left too
        {"|[", true, blsNormal, 1, 0, true, ""},            // a volta without text
        {"||[1.2.", true, blsDouble, 6, 0, true, "1.2."},
        {"|{C:0}[2.", true, blsNormal, 8, 0, true, "2."},
        {"|]{C:1.5}[1.", true, blsFinal, 11, 1.5f, true, "1."},
        {":|:[1.+A", true, blsRepeatBoth, 7, 0, true, "1.+A"}, // the volta text is carried as written
        {"[", false, blsNormal, -1, 0, false, ""},
        {":", false, blsNormal, -1, 0, false, ""},
        {"[|", false, blsNormal, -1, 0, false, ""},
        {"1|", false, blsNormal, -1, 0, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Text);
        const QString text = QString::fromUtf8(c.Text);
        TrecNvx4ABCParseInfo_Barline info;
        int32_t end = -1;
        ASSERT_EQ(ABC_Parse_Barline(text, Whole(text), info, end), c.bOk);
        EXPECT_EQ(end, c.End);
        if (!c.bOk) {
            EXPECT_FALSE(info.IsValid());
            EXPECT_EQ(info.Value, TrecNvx4SymbolBarline());
            continue;
        }
        EXPECT_EQ(info.Header.aType, pitBarline);
        // Create2 takes the first and the last index, both included, while Create, used further
        // down, takes a start and a length.
        EXPECT_EQ(info.Header.ABCTextRange, TQkRange::Create2(0, c.End));
        EXPECT_EQ(info.Value.BarlineStyle, c.Style);
        EXPECT_FLOAT_EQ(info.Value.ControlOptions.AWCoef.AWCoef, c.AWCoef);
        EXPECT_EQ(info.Value.FangZi.bWithFangZi, c.bFangZi);
        EXPECT_EQ(info.Value.FangZi.FangZiText, QString::fromUtf8(c.FangZiText));
        EXPECT_EQ(info.Value.NoteStyleIndex, TrecNvx4NoteStyleIndex());
        EXPECT_FLOAT_EQ(info.Value.Scale, 1.0f);
    }
}

TEST(ABCBarlineTest, TokensCoverTokenOptionsAndVolta)
{
    // The range starts at index 2, but tokens and end count from the start of the whole text. The
    // barline is 2 to 3, the options 4 to 15 and the volta 16 to 18; the blank at 19 ends the
    // volta.
    const QString text = "x ||{C:1.5,None}[1. y";
    TrecNvx4ABCParseInfo_Barline info;
    int32_t end = -1;
    ASSERT_TRUE(ABC_Parse_Barline(text, TQkRange::Create2(2, text.size() - 1), info, end));
    EXPECT_EQ(end, 18);
    // The word None in the options gives shlAll; shlNone is the level of a symbol written without
    // one.
    EXPECT_EQ(info.Value.ControlOptions.HideLevel, shlAll);
    const TNvx4ABCTokenInfoItems expected{{ttBarline_Pure_Barline, TQkRange::Create(2, 2)},
                                          {ttControlOptions, TQkRange::Create2(4, 15)},
                                          {ttBarline_FangZi, TQkRange::Create2(16, 18)}};
    EXPECT_EQ(info.Header.TokenItems, expected);

    // The pure reader stops before the volta.
    TrecNvx4ABCParseInfo_Barline_Pure pure;
    ASSERT_TRUE(ABC_Parse_BarlinePure(text, TQkRange::Create2(2, text.size() - 1), pure, end));
    EXPECT_EQ(end, 15);
    EXPECT_EQ(pure.Header.aType, pitBarline_Pure);
    EXPECT_EQ(pure.Style, blsDouble);
    EXPECT_FALSE(pure.bLineBreak);
}

TEST(ABCBarlineTest, VoltaPart)
{
    // A bracket at the very end of the range is a volta without text, but a bracket followed by
    // nothing but blanks is refused. In "[  1. 2." the blanks at 1 and 2 are skipped and the text
    // takes 3 and 4.
    struct Case {
        QString Text;
        bool bOk;
        int32_t End;
        const char* FangZiText;
    } cases[] = {
        {"[", true, 0, ""},
        {"[1.", true, 2, "1."},
        {"[  1. 2.", true, 4, "1."}, // leading blanks skipped, the text ends at the next blank
        {"[   ", false, -1, ""},
        {"1.", false, -1, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Text.toStdString());
        TrecNvx4BarlineAttachments_FangZi fangZi;
        int32_t end = -1;
        ASSERT_EQ(ABC_Parse_BarlineFangZi(c.Text, Whole(c.Text), fangZi, end), c.bOk);
        EXPECT_EQ(end, c.End);
        EXPECT_EQ(fangZi.bWithFangZi, c.bOk);
        EXPECT_EQ(fangZi.FangZiText, QString::fromUtf8(c.FangZiText));
    }
    TrecNvx4BarlineAttachments_FangZi fangZi;
    // Initialize takes out blanks and tabs, also those inside the text. The reader ends a volta at
    // a blank, so "1. 2." written as it stands would come back as "1." alone. A text assigned
    // straight to the field needs Check for the same result.
    fangZi.Initialize(" 1. 2.\t");
    EXPECT_TRUE(fangZi.bWithFangZi);
    EXPECT_EQ(fangZi.FangZiText, "1.2.");
    EXPECT_EQ(fangZi.ToABCText(), "[1.2.");
    fangZi.FangZiText = "3 .";
    fangZi.Check();
    EXPECT_EQ(fangZi.FangZiText, "3.");
    fangZi.SetToDefault();
    EXPECT_EQ(fangZi.ToABCText(), "");
}

TEST(ABCBarlineTest, WrittenBarlinesReadBack)
{
    TrecNvx4SymbolBarline rec;
    rec.Initialize(blsRepeatEnd);
    EXPECT_EQ(rec.ToABCText(false), ":|");
    EXPECT_EQ(rec.ToABCText(true), " :| ");
    rec.BarlineStyle = blsFinal;
    rec.FangZi.Initialize("1.");
    EXPECT_EQ(rec.ToABCText(false), "|][1.");

    // Each style is written with and without options and with and without a volta, four texts a
    // style. The loop runs to BarlineStyleCount, so a style counted there is covered without a
    // change here.
    for (int style = 0; style < BarlineStyleCount; ++style) {
        for (bool bOptions : {false, true}) {
            for (bool bFangZi : {false, true}) {
                TrecNvx4SymbolBarline written;
                written.Initialize(static_cast<TNvx4BarlineStyle>(style));
                if (bOptions) {
                    written.ControlOptions.AWCoef.AWCoef = 1.5f;
                    written.ControlOptions.HideLevel = shlOther;
                }
                if (bFangZi)
                    written.FangZi.Initialize("1.2.");
                const QString text = written.ToABCText(false);
                SCOPED_TRACE(text.toStdString());
                TrecNvx4ABCParseInfo_Barline back;
                int32_t end = -1;
                ASSERT_TRUE(ABC_Parse_Barline(text, Whole(text), back, end));
                EXPECT_EQ(end, text.size() - 1);
                EXPECT_EQ(back.Value, written);
            }
        }
    }
}

// ---------------------------------------------------------------------------
// Accompaniment marker

TEST(ABCAccompMarkerTest, ReadAndWrite)
{
    // In the row that fails, Type and Hide are fillers, since the loop goes on before comparing
    // them. In "(1" the end is 0: the marker is the bracket alone and the digit is left unread.
    // The writer gives the coefficient three decimals, so 1.5 comes back as 1.500.
    struct Case {
        QString Text;
        bool bOk;
        TNvx4SymbolAccompMarkerType Type;
        int32_t End;
        TNvx4SymbolHideLevel Hide;
    } cases[] = {
        {"(", true, sctStart, 0, shlNone},
        {")", true, sctEnd, 0, shlNone},
        {"){C:1.5,None}", true, sctEnd, 12, shlAll},
        {"(1", true, sctStart, 0, shlNone},
        {"[", false, sctStart, -1, shlNone},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Text.toStdString());
        TrecNvx4ABCParseInfo_AccompMarker info;
        int32_t end = -1;
        ASSERT_EQ(ABC_Parse_AccompMarker(c.Text, Whole(c.Text), info, end), c.bOk);
        EXPECT_EQ(end, c.End);
        if (!c.bOk) {
            EXPECT_FALSE(info.IsValid());
            continue;
        }
        EXPECT_EQ(info.Header.aType, pitAccompMarker);
        EXPECT_EQ(info.Header.TokenItems.front(), (TrecNvx4ABCTokenInfoItem{ttAccompMarker, TQkRange::Create(0, 1)}));
        EXPECT_EQ(info.Value.aType, c.Type);
        EXPECT_EQ(info.Value.ControlOptions.HideLevel, c.Hide);
        // The writer gives back what was read.
        EXPECT_EQ(info.Value.ToABCText(false), c.Text.left(c.End + 1).replace("1.5", "1.500"));
    }
    TrecNvx4SymbolAccompMarker marker;
    EXPECT_EQ(marker.ToABCText(true), " ( ");
}

// ---------------------------------------------------------------------------
// Return

TEST(ABCReturnTest, ReadTable)
{
    // End is the closing bracket even where the parts inside do not read, so bad options are
    // swallowed with the return and do not reach the next symbol. In "$(1, 5 ,1,maybe,True)" the
    // first 1 reads as True, 5 is taken without its blanks, the gap of 1 is the default and is not
    // written again, and "maybe" stops the reading before the last part.
    struct Case {
        const char* Text;
        int32_t End;
        // The private options read, written again.
        const char* Options;
    } cases[] = {
        {"$", 0, ""},
        {"$(True)", 6, "(True)"},
        {"$(False,0.00,1.50)", 17, "(False,0.00,1.50)"},
        {"$(x,5)", 5, ""},                      // the first part fails: nothing read, all covered
        {"$(", 0, ""},                          // no ")": the return is the "$"
        {"$()", 2, ""},
        {"$(1, 5 ,1,maybe,True)", 20, "(True,5.00)"}, // reading stops at the first part that fails
        {"$(true,-2.5,2,1,0,1,1,$FF0000FF)", 31, "(True,-2.50,2.00,True,False,True,True,$FF0000FF)"},
        {"$(False,0,1,False,False,False,True,red)", 38, ""}, // a colour that does not read: the switch alone stays
        {"$(True)x", 6, "(True)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Text);
        const QString text = QString::fromUtf8(c.Text);
        TrecNvx4ABCParseInfo_Return info;
        int32_t end = -1;
        ASSERT_TRUE(ABC_Parse_Return(text, Whole(text), info, end));
        EXPECT_EQ(end, c.End);
        EXPECT_EQ(info.Header.aType, pitReturn);
        EXPECT_EQ(info.Header.TokenItems.front(), (TrecNvx4ABCTokenInfoItem{ttReturn, TQkRange::Create2(0, c.End)}));
        EXPECT_TRUE(info.Value.ControlOptions.IsDefault_All());
        // The colour comes after its switch, so when "red" does not read, bForceColor is already
        // set and stays so. That row is checked by the switch, and its empty Options entry is not
        // compared.
        if (QByteArray(c.Text).contains("red"))
            EXPECT_TRUE(info.Value.PrivateOptions.bForceColor);
        else
            EXPECT_EQ(info.Value.PrivateOptions.ToABCText(), QString::fromUtf8(c.Options));
    }
    TrecNvx4ABCParseInfo_Return info;
    int32_t end = -1;
    EXPECT_FALSE(ABC_Parse_Return("x$", Whole("x$"), info, end));
    EXPECT_EQ(end, -1);
    EXPECT_FALSE(info.IsValid());
}

TEST(ABCReturnTest, WriterKeepsTheShortestForm)
{
    // The parts are known by their place, so the writer has to put down each default before the
    // last part that differs, and can drop only those after it. A page break is the fourth part
    // and gives "$(False,0.00,1.00,True)". Differences below 0.01, too small for the two decimals
    // written, count as none.
    struct Case {
        const char* Name;
        void (*Change)(TrecNvx4SymbolReturnPrivateOptions&);
        const char* Text;
    } cases[] = {
        {"default", [](TrecNvx4SymbolReturnPrivateOptions&) {}, "$"},
        {"indent 5", [](TrecNvx4SymbolReturnPrivateOptions& o) { o.IndentValue = 5; }, "$(False,5.00)"},
        {"indent below 0.01", [](TrecNvx4SymbolReturnPrivateOptions& o) { o.IndentValue = 0.005f; }, "$"},
        {"gap within 0.01", [](TrecNvx4SymbolReturnPrivateOptions& o) { o.ParagraphGapCoef = 1.005f; }, "$"},
        {"page break", [](TrecNvx4SymbolReturnPrivateOptions& o) { o.bPageBreak = true; },
         "$(False,0.00,1.00,True)"},
        {"new section", [](TrecNvx4SymbolReturnPrivateOptions& o) { o.bNewSection = true; },
         "$(False,0.00,1.00,False,False,True)"},
        // A colour that is not forced is not written.
        {"colour only", [](TrecNvx4SymbolReturnPrivateOptions& o) { o.Color = aclRed; }, "$"},
        {"forced colour",
         [](TrecNvx4SymbolReturnPrivateOptions& o) {
             o.Color = aclRed;
             o.bForceColor = true;
         },
         "$(False,0.00,1.00,False,False,False,True,$FFFF0000)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TrecNvx4SymbolReturn rec;
        c.Change(rec.PrivateOptions);
        const QString text = rec.ToABCText(false);
        EXPECT_EQ(text, c.Text);
        TrecNvx4ABCParseInfo_Return back;
        int32_t end = -1;
        ASSERT_TRUE(ABC_Parse_Return(text, Whole(text), back, end));
        // The texts are compared and not the records, because some changes do not reach the text:
        // an indent of 0.005 is written as "$" and reads back as 0.
        EXPECT_EQ(back.Value.ToABCText(true), u' ' + text + u' ');
    }
}

// ---------------------------------------------------------------------------
// The three kinds among the basic symbols of a voice

TEST(ABCBarlineTest, VoiceReadsEveryKindInItsPlace)
{
    // The text puts look-alikes close together. "(3" is a note with its bracket, while "(" before
    // a blank is an accompaniment marker, and ":|[2." is one barline and not two symbols.
    const QString text = Doc({
        ".Voice",
        "3/4 1 | 2 |: (3 ( 5 ) :| ||[1.2. 6 :|[2. $ [|] ::",
        "){C:1.5} :|: |] $(True,5)",
    });
    TNvx4ABCBuffer buffer(text);
    const auto& voice = buffer.Section_Voice;
    const std::pair<TNvx4ABCParseInfoType, const char*> expected[] = {
        {pitMeter, "3/4"},       {pitNote, "1"},           {pitBarline, "|"},   {pitNote, "2"},
        {pitBarline, "|:"},      {pitNote, "(3"},          {pitAccompMarker, "("}, {pitNote, "5"},
        {pitAccompMarker, ")"},  {pitBarline, ":|"},       {pitBarline, "||[1.2."}, {pitNote, "6"},
        {pitBarline, ":|[2."},   {pitReturn, "$"},         {pitBarline, "[|]"}, {pitBarline, "::"},
        {pitAccompMarker, "){C:1.5}"}, {pitBarline, ":|:"}, {pitBarline, "|]"}, {pitReturn, "$(True,5)"},
    };
    ASSERT_EQ(voice.GetCount(), static_cast<int32_t>(std::size(expected)));
    for (size_t i = 0; i < std::size(expected); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(voice.Buffer[i]->Header.aType, expected[i].first);
        EXPECT_EQ(buffer.GetABCTextFromRange(voice.Buffer[i]->Header.ABCTextRange), expected[i].second);
    }
    // The cast is not checked at run time. It rests on entry 12, counted from 0, being ":|[2.", so
    // a symbol put in front of it moves the index.
    const auto& volta = static_cast<const TrecNvx4ABCParseInfo_Barline&>(*voice.Buffer[12]);
    EXPECT_EQ(volta.Value.BarlineStyle, blsRepeatEnd);
    EXPECT_EQ(volta.Value.FangZi.FangZiText, "2.");
    const auto& last = static_cast<const TrecNvx4ABCParseInfo_Return&>(*voice.Buffer.back());
    EXPECT_FLOAT_EQ(last.Value.PrivateOptions.IndentValue, 5);
}

} // namespace
