#include "Nvx4.ABC.SymbolNote.h"

#include "Nvx4.ABC.Buffer.h"
#include "Nvx4.ABC.MeterAndKey.h"
#include "Nvx4.ABC.ValueWriters.h"
#include "Nvx4.Basic.DocOptions.h"
#include "NotationTestSupport.h"

#include <gtest/gtest.h>

namespace {

QString ArticulationsText(const TNvx4ArticulationInfoArray& AItems)
{
    std::vector<TNvx4Articulation> list;
    for (const auto& item : AItems)
        list.push_back(item.Articulation);
    return Articulations_ToABCText(list);
}

QString ArcStartsText(const TNvx4ABCArcStartingsInfoArray& AItems)
{
    QString s;
    for (const auto& item : AItems)
        s += QString::number(item.Depth) + item.ABCInfo.ToABCText_ArcStarting();
    return s;
}

// ---------------------------------------------------------------------------
// One note

TEST(ABCNoteTest, ReadTable)
{
    struct Case {
        const char* Text;
        int32_t End;
        const char* Pitches;
        TNvx4Duration Duration;
        const char* ArcStarts;  // depth and written form of each start
        int32_t ArcEnds;
        const char* Grace;
        const char* Articulations;
        float AWCoef;
    } cases[] = {
        {"1", 0, "1", sdNone, "", 0, "", "", 0},
        {"0_", 1, "0", sd8th, "", 0, "", "", 0},
        {"#4gg_.", 5, "#4gg", sd8thDot, "", 0, "", "", 0},
        {"#b7,", 3, "#b7d", sdNone, "", 0, "", "", 0},            // a natural
        {"##1'", 3, "#1g", sdNone, "", 0, "", "", 0},
        {"1gggg", 4, "1ggg", sdNone, "", 0, "", "", 0},           // octave clamped
        {"1#2", 0, "1", sdNone, "", 0, "", "", 0},                // a second note follows
        {"[135]-", 5, "1 3 5", sd2th, "", 0, "", "", 0},          // as written, not sorted
        {"[531]jf", 6, "5 3 1", sd8thDot, "", 0, "", "", 0},
        {"[1 3]", 4, "1", sdNone, "", 0, "", "", 0},              // the blank ends the list
        {"1_)", 2, "1", sd8th, "", 1, "", "", 0},
        {"1){C:0.5}", 8, "1", sdNone, "", 1, "", "", 0.5f},
        {"1{C:0.5}))", 9, "1", sdNone, "", 2, "", "", 0.5f},
        {"((1", 2, "1", sdNone, "1(0(", 0, "", "", 0},
        {"{(3}1", 4, "1", sdNone, "0{(3}", 0, "", "", 0},
        {"{(3:7,0.50,1}1", 13, "1", sdNone, "0{(3:7,0.50,1}", 0, "", "", 0},
        {"({(3}(1", 6, "1", sdNone, "2(1{(3}0(", 0, "", "", 0},
        {"{(x}1", 4, "1", sdNone, "", 0, "", "", 0},              // unknown group skipped
        {"{DunYin}1", 8, "1", sdNone, "", 0, "", "{DunYin}", 0},
        {"{dunyin,ZhongYin}1", 17, "1", sdNone, "", 0, "", "{DunYin,ZhongYin}", 0},
        {"{foo}1", 5, "1", sdNone, "", 0, "", "", 0},
        {"{12}3", 4, "3", sdNone, "", 0, "1 2", "", 0},
        {"{;12}3", 5, "3", sdNone, "", 0, "", "", 0},
        {"{1}{2}3", 6, "3", sdNone, "", 0, "2", "", 0},            // the later group wins
        {"{}{C:1}1", 7, "1", sdNone, "", 0, "", "", 0},            // skipped before the pitches
        {"1{12}", 0, "1", sdNone, "", 0, "", "", 0},               // left to the next reader
        {"1{DunYin}", 0, "1", sdNone, "", 0, "", "", 0},
        {"1({", 0, "1", sdNone, "", 0, "", "", 0},
        {"1{}", 2, "1", sdNone, "", 0, "", "", 0},
        {"1 2", 0, "1", sdNone, "", 0, "", "", 0},
        {"1|", 0, "1", sdNone, "", 0, "", "", 0},
        {"X", 0, "X", sdNone, "", 0, "", "", 0},                   // the cross notehead
        {"x", 0, "X", sdNone, "", 0, "", "", 0},                   // always the text font's
        {"x中", 1, "x中", sdNone, "", 0, "", "", 0},
        {"X{ab}_", 5, "X{ab}", sd8th, "", 0, "", "", 0},
        {"X\\x0041", 6, "X\\x0041", sdNone, "", 0, "", "", 0},
        {"X1", 0, "X", sdNone, "", 0, "", "", 0},
        {"Xyz", 0, "X", sdNone, "", 0, "", "", 0},                 // no escape: the cross alone
        {"(({DunYin}{12}#4gg_.{C:1.5,None})))", 34, "#4gg", sd8thDot, "1(0(", 3, "1 2", "{DunYin}", 1.5f},
    };
    for (const auto& c : cases) {
        const QString text = QString::fromUtf8(c.Text);
        SCOPED_TRACE(c.Text);
        TrecNvx4ABCParseInfo_Note info;
        int32_t end = -2;
        const bool bOk = ABC_Parse_Note(text, Whole(text), info, end);
        ASSERT_TRUE(bOk);
        EXPECT_EQ(end, c.End);
        EXPECT_EQ(info.Header.aType, pitNote);
        EXPECT_EQ(info.Header.ABCTextRange, TQkRange::Create2(0, c.End));
        EXPECT_EQ(PitchesText(info.Pitches.Value), QString::fromUtf8(c.Pitches));
        EXPECT_EQ(info.Duration.Value, c.Duration);
        EXPECT_EQ(ArcStartsText(info.ArcStartings.Value), QString::fromUtf8(c.ArcStarts));
        EXPECT_EQ(info.ArcEndings.Value, c.ArcEnds);
        EXPECT_EQ(PitchesText(info.Grace.Value), QString::fromUtf8(c.Grace));
        EXPECT_EQ(ArticulationsText(info.Articulations.Value), QString::fromUtf8(c.Articulations));
        EXPECT_FLOAT_EQ(info.ControlOptions.Value.AWCoef.AWCoef, c.AWCoef);
        // A sub-record is valid exactly when its element was read.
        EXPECT_EQ(info.Duration.Header.IsValid(), c.Duration != sdNone);
        EXPECT_EQ(info.ArcEndings.Header.IsValid(), c.ArcEnds > 0);
        EXPECT_EQ(info.ControlOptions.Header.IsValid(), c.AWCoef != 0);
    }
}

TEST(ABCNoteTest, NoNote)
{
    for (const char* bad : {"8", "g1", "#", "[]", "[1", "[a]", "1-_", "1_._-", "1)_", "1{C:1}_", "1{}_", "1{",
                            "{12", "(", "{C:1}", ")1", "_1", "|", "{(3", "{(3}{12}"}) {
        const QString text = QString::fromUtf8(bad);
        SCOPED_TRACE(bad);
        TrecNvx4ABCParseInfo_Note info;
        int32_t end = -2;
        EXPECT_FALSE(ABC_Parse_Note(text, Whole(text), info, end));
        EXPECT_EQ(end, -1);
        // Nothing that was read before the failure stays behind.
        EXPECT_FALSE(info.IsValid());
        EXPECT_TRUE(info.Pitches.Value.empty());
        EXPECT_TRUE(info.ArcStartings.Value.empty());
        EXPECT_TRUE(info.Header.TokenItems.empty());
    }
}

TEST(ABCNoteTest, DrumCharactersAndFonts)
{
    struct Case {
        const char* Text;
        const char* Chars;
        bool bCoreFont;
    } cases[] = {
        {"X", "", false}, {"x", "", false}, {"x中", "中", true}, {"X中", "中", false},
        {"X{a b}", "ab", false}, {"x\\x4e2d", "中", true}, {"X😀", "😀", false},
        // eight units kept, then the unpaired braces dropped: nothing is left, the cross
        {"x{{{{{{{{{y}}}}}}}}}", "", false},
    };
    for (const auto& c : cases) {
        const QString text = QString::fromUtf8(c.Text);
        SCOPED_TRACE(c.Text);
        TrecNvx4Pitch pitch;
        int32_t end = -1;
        ASSERT_TRUE(ABC_Parse_Pitch(text, Whole(text), pitch, end));
        EXPECT_EQ(end, text.size() - 1);
        EXPECT_EQ(pitch.Digit, DigitDrum);
        const QString chars = QString::fromUtf8(c.Chars);
        EXPECT_EQ(pitch.DrumPitch.DrumChar, chars.isEmpty() ? QString(QChar(0)) : chars);
        EXPECT_EQ(pitch.DrumPitch.bUseCoreFont, c.bCoreFont);
    }
    // Accidentals and octave marks around a percussion letter are kept.
    const QString text = QStringLiteral("#x中g");
    TrecNvx4Pitch pitch;
    int32_t end = -1;
    ASSERT_TRUE(ABC_Parse_Pitch(text, Whole(text), pitch, end));
    EXPECT_EQ(pitch.Accidental, ssSharp);
    EXPECT_EQ(pitch.Octave, 1);
}

TEST(ABCNoteTest, TokensFollowTheReadingOrder)
{
    const QString text = QStringLiteral("{12}(1_{C:0.5}) 2");
    TrecNvx4ABCParseInfo_Note info;
    int32_t end = -1;
    ASSERT_TRUE(ABC_Parse_Note(text, Whole(text), info, end));
    EXPECT_EQ(end, 14);
    const TNvx4ABCTokenInfoItems expected{
        {ttNote_Grace, TQkRange::Create2(0, 3)},          {ttNote_ArcStartings, TQkRange::Create2(4, 4)},
        {ttNote_Pitches, TQkRange::Create2(5, 5)},        {ttNote_Duration, TQkRange::Create2(6, 6)},
        {ttControlOptions, TQkRange::Create2(7, 13)},     {ttNote_ArcEndings, TQkRange::Create2(14, 14)},
    };
    EXPECT_EQ(info.Header.TokenItems, expected);
    EXPECT_EQ(info.Grace.Header.aType, pitNote_Grace);
    EXPECT_EQ(info.Pitches.Header.aType, pitNote_Pithces);
    EXPECT_EQ(info.ControlOptions.Header.aType, pitSymbolControlOptions);
    EXPECT_EQ(info.Duration.Header.TokenItems, (TNvx4ABCTokenInfoItems{{ttNote_Duration, TQkRange::Create(6, 1)}}));
    EXPECT_FALSE(info.Articulations.Header.IsValid());

    // An element written twice keeps the later reading and its token only.
    const QString twice = QStringLiteral("{1}{DunYin}{2}3");
    ASSERT_TRUE(ABC_Parse_Note(twice, Whole(twice), info, end));
    EXPECT_EQ(PitchesText(info.Grace.Value), "2");
    EXPECT_EQ(info.Header.TokenItems,
              (TNvx4ABCTokenInfoItems{{ttNote_Articulations, TQkRange::Create2(3, 10)},
                                      {ttNote_Grace, TQkRange::Create2(11, 13)},
                                      {ttNote_Pitches, TQkRange::Create(14, 1)}}));
}

TEST(ABCNoteTest, ReadsWithinItsRangeOnly)
{
    const QString text = QStringLiteral("x1_.y");
    TrecNvx4ABCParseInfo_Note info;
    int32_t end = -1;
    ASSERT_TRUE(ABC_Parse_Note(text, TQkRange::Create(1, 2), info, end));
    EXPECT_EQ(end, 2);
    EXPECT_EQ(info.Duration.Value, sd8th);
    EXPECT_FALSE(ABC_Parse_Note(text, TQkRange::Create(1, 0), info, end));
    EXPECT_FALSE(ABC_Parse_Note(text, TQkRange::Create(4, 3), info, end));
    EXPECT_EQ(end, -1);
}

// ---------------------------------------------------------------------------
// Values inside a note

TEST(ABCNoteTest, DurationTable)
{
    struct Case {
        const char* Text;
        TNvx4Duration Duration;
        int32_t End;
    } cases[] = {
        {"_", sd8th, 0},           {"jj", sd16th, 1},        {"_____", sd64th, 4},     {"__...", sd16thDotDot, 4},
        {"._._", sd16thDotDot, 3}, {"___..", sd32thDot, 4},  {"____.", sd64th, 4},     {"........", sd4thDotDotDot, 7},
        {"_...", sd8thDotDotDot, 3}, {"-", sd2th, 0},        {"zz", sd2thDot, 1},      {"---", sd1th, 2},
        {"--------", sd1thPlus4, 7}, {"-.", sd2th, 0},       {"_-", sd8th, 0},         {"f1", sd4thDot, 0},
        {"1", sdNone, -1},         {" _", sdNone, -1},
    };
    for (const auto& c : cases) {
        const QString text = QString::fromUtf8(c.Text);
        SCOPED_TRACE(c.Text);
        TNvx4Duration d = sd1th;
        int32_t end = -2;
        EXPECT_EQ(ABC_Parse_Duration(text, Whole(text), d, end), c.End >= 0);
        EXPECT_EQ(d, c.Duration);
        EXPECT_EQ(end, c.End);
    }
}

TEST(ABCNoteTest, PitchListsAndChords)
{
    TNvx4PitchArray pitches;
    int32_t end = -1;
    const QString list = QStringLiteral("1#2b3'4,5x中6 7");
    ASSERT_TRUE(ABC_Parse_Pitches(list, Whole(list), pitches, end));
    EXPECT_EQ(PitchesText(pitches), "1 #2 b3g 4d 5 x中 6");
    EXPECT_EQ(end, 11);

    const QString nested = QStringLiteral("[1[2]]3");
    ASSERT_TRUE(ABC_Parse_Chord(nested, Whole(nested), pitches, end));
    EXPECT_EQ(end, 5); // nesting is counted
    EXPECT_EQ(PitchesText(pitches), "1");
    const QString noStart = QStringLiteral("1[2]");
    EXPECT_FALSE(ABC_Parse_Chord(noStart, Whole(noStart), pitches, end));
    EXPECT_TRUE(pitches.empty());
    EXPECT_EQ(end, -1);
}

TEST(ABCNoteTest, ArcStartInfo)
{
    struct Case {
        const char* Text;
        bool bOk;
        int32_t Tuplet, Duration;
        float Coef;
        int32_t Arrow;
    } cases[] = {
        {"(", true, 0, 0, 0, 0},           {"(3", true, 3, 0, 0, 0},           {"(3:7,0.50,1", true, 3, 7, 0.5f, 1},
        {"( 3 : 7 ", true, 3, 0, 0, 0},    {"(3:", true, 3, 0, 0, 0},          {"(3x7", true, 3, 0, 0, 0},
        {"(,0.25", true, 0, 0, 0.25f, 0},  {"(3,x,2", true, 3, 0, 0, 0},       {"(3,,5", true, 3, 0, 0, 5},
        {"(3:7,1.5,9", true, 3, 7, 1.5f, 9}, {"(3,1,300", true, 3, 0, 1, 0},  {"(x", false, 0, 0, 0, 0},
        {"3", false, 0, 0, 0, 0},
    };
    for (const auto& c : cases) {
        const QString text = QString::fromUtf8(c.Text);
        SCOPED_TRACE(c.Text);
        TrecNvx4ArcABCInfo info;
        info.TupletNumber = 99;
        int32_t end = -2;
        ASSERT_EQ(ABC_Parse_ArcStartInfo(text, Whole(text), info, end), c.bOk);
        EXPECT_EQ(end, c.bOk ? text.size() - 1 : -1);
        EXPECT_EQ(info.TupletNumber, c.Tuplet);
        EXPECT_EQ(info.Duration, c.Duration);
        EXPECT_FLOAT_EQ(info.ExtraVertOffsetCoef, c.Coef);
        EXPECT_EQ(static_cast<int32_t>(info.ArrowStyle), c.Arrow);
    }
}

TEST(ABCNoteTest, BraceGroupKinds)
{
    struct Case {
        const char* Text;
        TNvx4NoteBraceGroupKind Kind;
        int32_t End;
    } cases[] = {
        {"{", nbgkUnmatched, -1},        {"{{}", nbgkUnmatched, -1},     {"{}", nbgkEmpty, 1},
        {"{(}", nbgkArcStart, 2},        {"{(3:7}x", nbgkArcStart, 5},   {"{12;3}", nbgkGrace, 5},
        {"{x中}", nbgkGrace, 3},          {"{BoYin, chanyin}", nbgkArticulations, 15},
        {"{c:1}", nbgkControlOptions, 4}, {"{;1}", nbgkUnknown, 3},       {"{(x}", nbgkUnknown, 3},
        {"{a{b}c}", nbgkUnknown, 6},
    };
    for (const auto& c : cases) {
        const QString text = QString::fromUtf8(c.Text);
        SCOPED_TRACE(c.Text);
        int32_t end = -2;
        EXPECT_EQ(ABC_ClassifyNoteBraceGroup(text, Whole(text), end), c.Kind);
        EXPECT_EQ(end, c.End);
    }
}

TEST(ABCNoteTest, GraceAndArticulationContents)
{
    TNvx4PitchArray pitches, pitches2;
    const QString grace = QStringLiteral("{1 2;3 4}");
    ASSERT_TRUE(ABC_Parse_GracePitches(grace, TQkRange::Create2(1, 7), pitches, pitches2));
    EXPECT_EQ(PitchesText(pitches), "1");      // the blank ends the list; the rest is ignored
    EXPECT_TRUE(pitches2.empty());
    const QString second = QStringLiteral("12;3 4");
    ASSERT_TRUE(ABC_Parse_GracePitches(second, Whole(second), pitches, pitches2));
    EXPECT_EQ(PitchesText(pitches), "1 2");
    EXPECT_EQ(PitchesText(pitches2), "3");

    TNvx4ArticulationInfoArray items;
    int32_t end = -1;
    const QString marks = QStringLiteral("BoYin2 , foo,DUNYIN,,BoYin");
    ASSERT_TRUE(ABC_Parse_Articulations(marks, Whole(marks), items, end));
    EXPECT_EQ(end, marks.size() - 1);
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0].Articulation, mfsaBoYin2);
    EXPECT_EQ(items[0].TextRange, TQkRange::Create(0, 6));
    EXPECT_EQ(items[1].Articulation, mfsaDunYin);
    EXPECT_EQ(items[2].Articulation, mfsaBoYin);
    const QString none = QStringLiteral("DunYinX,foo");
    EXPECT_FALSE(ABC_Parse_Articulations(none, Whole(none), items, end));
    EXPECT_EQ(end, -1);
}

TEST(ABCNoteTest, PureNoteWithOptionsStartsFromItsDefaults)
{
    const TrecNvx4DocOptions& o = GetDocOptions();
    TrecNvx4PureNote note;
    note.SetStyleIndex(TrecNvx4NoteStyleIndex::Create(3, nssGrace));
    note.Options.RightLineSpacingCoefArray.fill(2.0f);
    int32_t end = -1;
    const QString dotted = QStringLiteral("#6'. ");
    ASSERT_TRUE(ABC_Parse_PureNote(dotted, Whole(dotted), note, end));
    EXPECT_EQ(end, 3);
    EXPECT_EQ(MusicPureNote_ToABCText(note.MusicNote), "#6g.");
    EXPECT_EQ(note.GetStyleIndex(), TrecNvx4NoteStyleIndex::Create(0, nssNormal));
    EXPECT_FLOAT_EQ(note.Options.RightLineSpacingCoefArray[0], o.RightDot_DefaultPosCoef.X);

    const QString bare = QStringLiteral("5");
    ASSERT_TRUE(ABC_Parse_PureNote(bare, Whole(bare), note, end));
    EXPECT_EQ(note.GetDuration(), sdNone);
    EXPECT_FLOAT_EQ(note.Options.RightLineSpacingCoefArray[6], o.RightLine_SpacingCoef_Default);

    const QString none = QStringLiteral("-");
    EXPECT_FALSE(ABC_Parse_PureNote(none, Whole(none), note, end));
    EXPECT_EQ(end, -1);
}

TEST(ABCNoteTest, PureNoteAndSubStyle)
{
    TrecNvx4MusicPureNote note;
    int32_t end = -1;
    const QString text = QStringLiteral("b3d__x");
    ASSERT_TRUE(ABC_Parse_PureNote(text, Whole(text), note, end));
    EXPECT_EQ(MusicPureNote_ToABCText(note), "b3d__");
    EXPECT_EQ(end, 4);
    const QString bare = QStringLiteral("5 _");
    ASSERT_TRUE(ABC_Parse_PureNote(bare, Whole(bare), note, end));
    EXPECT_EQ(note.Duration, sdNone);
    EXPECT_EQ(end, 0);
    const QString none = QStringLiteral("_5");
    EXPECT_FALSE(ABC_Parse_PureNote(none, Whole(none), note, end));

    TNvx4NoteSubStyle style = nssNormal;
    const QString italic = QStringLiteral("SubStyleItalicZip x");
    ASSERT_TRUE(ABC_ParseNoteSubStyle(italic, Whole(italic), style, end));
    EXPECT_EQ(style, nssItalicZip);
    EXPECT_EQ(end, 16);
    const QString grace = QStringLiteral("substylegrace");
    ASSERT_TRUE(ABC_ParseNoteSubStyle(grace, Whole(grace), style, end));
    EXPECT_EQ(style, nssGrace);
    const QString zipped = QStringLiteral("SubStyleZipped");
    EXPECT_FALSE(ABC_ParseNoteSubStyle(zipped, Whole(zipped), style, end));
    EXPECT_EQ(end, -1);
}

TEST(ABCNoteTest, TextElements)
{
    bool bRight = false, b8th = false;
    TNvx4PitchArray pitches;
    int32_t end = -1;
    const QString right = QStringLiteral("HYY:12,true");
    ASSERT_TRUE(ABC_ParseTextElement_Grace(right, Whole(right), bRight, b8th, pitches, end));
    EXPECT_TRUE(bRight);
    EXPECT_TRUE(b8th);
    EXPECT_EQ(PitchesText(pitches), "1 2");
    EXPECT_EQ(end, 5);
    const QString left = QStringLiteral("qyy:7d2,True");
    ASSERT_TRUE(ABC_ParseTextElement_Grace(left, Whole(left), bRight, b8th, pitches, end));
    EXPECT_FALSE(bRight);
    EXPECT_FALSE(b8th); // only the lower-case mark counts, and "," lowers the 2
    EXPECT_EQ(PitchesText(pitches), "7d 2d");
    for (const char* bad : {"qyy:,true", "qyy:", "xyy:12", "qyy12"}) {
        const QString text = QString::fromUtf8(bad);
        SCOPED_TRACE(bad);
        EXPECT_FALSE(ABC_ParseTextElement_Grace(text, Whole(text), bRight, b8th, pitches, end));
        EXPECT_EQ(end, -1);
    }

    TrecNvx4DocOptionsParam_Chord& chordOptions = GetDocOptions().Param_Chord;
    const TNvx4NoteSubStyle saved = chordOptions.NoteSubStyle;
    chordOptions.NoteSubStyle = nssSmallSize;
    TNvx4NoteSubStyle style = nssNormal;
    const QString zip = QStringLiteral("[135],subStyleZip");
    EXPECT_TRUE(ABC_ParseTextElement_Chord(zip, Whole(zip), pitches, style, end));
    EXPECT_EQ(PitchesText(pitches), "1 3 5");
    EXPECT_EQ(style, nssZip);
    EXPECT_EQ(end, zip.size() - 1);
    const QString foo = QStringLiteral("[1#2 x],foo");
    EXPECT_TRUE(ABC_ParseTextElement_Chord(foo, Whole(foo), pitches, style, end));
    EXPECT_EQ(PitchesText(pitches), "1 #2");
    EXPECT_EQ(style, nssSmallSize); // the document's chord sub style
    for (const char* bad : {"[]", "[],x", "135", "[135", "[a],x"}) {
        const QString text = QString::fromUtf8(bad);
        SCOPED_TRACE(bad);
        EXPECT_FALSE(ABC_ParseTextElement_Chord(text, Whole(text), pitches, style, end));
    }
    chordOptions.NoteSubStyle = saved;
}

TEST(ABCNoteTest, DrumPitchesOfAText)
{
    QStringList items;
    std::vector<TrecNvx4DrumPitch> drums;
    QString normalized;
    ASSERT_TRUE(ABC_ParseDrumPitches(QStringLiteral("中 {ab}"), items, drums, normalized));
    EXPECT_EQ(items, (QStringList{"中", "ab"}));
    ASSERT_EQ(drums.size(), 2u);
    EXPECT_FALSE(drums[1].bUseCoreFont);
    EXPECT_EQ(normalized, "X中 X{ab} ");

    // A group that holds pitches is no text: its characters are items of their own.
    ASSERT_TRUE(ABC_ParseDrumPitches(QStringLiteral("a{12}{abcdefghij}😀"), items, drums, normalized));
    EXPECT_EQ(items, (QStringList{"a", "{", "1", "2", "}", "abcdefghij", "😀"}));
    EXPECT_EQ(drums[5].DrumChar, "abcdefgh"); // eight characters at most
    // Every item reads back as the percussion note it was written as.
    TNvx4PitchArray pitches;
    int32_t end = -1;
    normalized.remove(u' ');
    ASSERT_TRUE(ABC_Parse_Pitches(normalized, Whole(normalized), pitches, end));
    ASSERT_EQ(pitches.size(), drums.size());
    for (size_t i = 0; i < drums.size(); ++i)
        EXPECT_EQ(pitches[i].DrumPitch, drums[i]) << i;

    EXPECT_FALSE(ABC_ParseDrumPitches(QStringLiteral("   "), items, drums, normalized));
    EXPECT_TRUE(normalized.isEmpty());
}

// Every drum pitch the note reader takes is written so that it reads back as
// the same drum pitch and is written the same again. The sweep covers single
// characters in every form and brace groups made of the characters that
// decide whether a group is taken («X{5 4}» holds "54", «X{Dun Yin}» holds
// "DunYin", both of which the reader refuses when written plainly).
TEST(ABCNoteTest, EveryDrumPitchTheReaderTakesIsWrittenSoThatItReadsBack)
{
    QStringList texts;
    for (const QString& letter : {QStringLiteral("X"), QStringLiteral("x")}) {
        for (char16_t c : {u'A', u'0', u'5', u'X', u'{', u'}', u'\\', u' ', u'\xA0', u'\xE9', u'中', u'\xF148', u'\xFF58'})
            texts << letter + QStringLiteral("\\x") + QString::number(c, 16).rightJustified(4, u'0') << letter + QChar(c);
        texts << letter + QStringLiteral("😀") << letter + QStringLiteral("{😀 a}");
        const QString alphabet = QStringLiteral("54 #bC:(1{}DunYiBoa中");
        uint32_t seed = 12345;
        for (int i = 0; i < 3000; ++i) {
            QString content;
            const int length = 1 + i % 11;
            for (int k = 0; k < length; ++k) {
                seed = seed * 1103515245u + 12345u;
                content += alphabet[(seed >> 16) % alphabet.size()];
            }
            texts << letter + u'{' + content + u'}';
        }
        for (const char* content : {"5 4", "Dun Yin", "C :", "( 1", "#b 1", "ab Bo Yin2", "aaaaaaa{b}c", "12345678a",
                                    "{}{}{}{}{}", "a}b", "x DunYin",
                                    // cut at eight characters: only braces, one character, the cross
                                    "{{{{{{{{{{{{y}}}}}}}}}}}}", "{{{{{{{a}}}}}}}", "{{{{{{{X}}}}}}}"})
            texts << letter + u'{' + QString::fromUtf8(content) + u'}';
    }
    int32_t drums = 0;
    for (const QString& text : texts) {
        SCOPED_TRACE(text.toStdString());
        TrecNvx4Pitch pitch;
        int32_t end = -1;
        if (!ABC_Parse_Pitch(text, Whole(text), pitch, end) || !pitch.IsDrum())
            continue;
        ++drums;
        const QString written = Pitch_ToABCText(pitch);
        TrecNvx4Pitch back;
        ASSERT_TRUE(ABC_Parse_Pitch(written, Whole(written), back, end)) << written.toStdString();
        EXPECT_EQ(end, written.size() - 1) << written.toStdString();
        EXPECT_EQ(Pitch_ToABCText(back), written);
        if (pitch.DrumPitch.IsRest()) { // the text-font "0" is the rest of a drum voice
            EXPECT_TRUE(back.IsRest());
            continue;
        }
        ASSERT_TRUE(back.IsDrum()) << written.toStdString();
        EXPECT_EQ(back.DrumPitch.IsX(), pitch.DrumPitch.IsX()) << written.toStdString();
        if (!pitch.DrumPitch.IsX()) {
            EXPECT_EQ(back.DrumPitch.GetChars(), pitch.DrumPitch.GetChars()) << written.toStdString();
            EXPECT_EQ(back.DrumPitch.bUseCoreFont, pitch.DrumPitch.bUseCoreFont);
        }
    }
    EXPECT_GT(drums, 3000);
    // The refused contents are spaced out; ordinary ones stay as they are.
    TrecNvx4Pitch pitch;
    pitch.Initialize_ToDrumPitch(QStringLiteral("54"), false);
    EXPECT_EQ(Pitch_ToABCText(pitch), QStringLiteral("X{5 4}"));
    pitch.Initialize_ToDrumPitch(QStringLiteral("ab"), false);
    EXPECT_EQ(Pitch_ToABCText(pitch), QStringLiteral("X{ab}"));
    // Only what the reader keeps of the characters is written: no unpaired
    // brace, no blank; one character or none is written as that pitch.
    const struct {
        const char* Chars;
        const char* Written;
    } kept[] = {{"a }b", "X{ab}"}, {"{a", "X\\x0061"}, {"{{", "X"}, {"X{", "X"}, {"{0", "0"}};
    for (const auto& k : kept) {
        pitch.Initialize_ToDrumPitch(QString::fromUtf8(k.Chars), false);
        EXPECT_EQ(Pitch_ToABCText(pitch), QString::fromUtf8(k.Written)) << k.Chars;
    }
}

TEST(ABCNoteTest, PitchesOfAWholeText)
{
    EXPECT_EQ(PitchesText(Pitches_FromABCText(QStringLiteral("{12}[531]_"))), "5 3 1");
    EXPECT_EQ(PitchesText(Pitches_FromABCText(QStringLiteral("3 4"))), "3");
    EXPECT_TRUE(Pitches_FromABCText(QStringLiteral("_3")).empty());
    EXPECT_TRUE(Pitches_FromABCText(QString()).empty());
}

// ---------------------------------------------------------------------------
// What the writers write reads back

TEST(ABCNoteTest, WritersReadBack)
{
    // Every pitch of every digit, accidental and octave, and drum pitches.
    for (int digit = Digit0; digit <= Digit7; ++digit)
        for (int acc = ssNone; acc <= ssNatural; ++acc)
            for (int octave = OctaveMin; octave <= OctaveMax; ++octave) {
                TrecNvx4Pitch pitch;
                pitch.Initialize_ToNormalPitch(TNvx4Digit(digit), octave, TNvx4Accidental(acc));
                const QString text = Pitch_ToABCText(pitch);
                TrecNvx4Pitch back;
                int32_t end = -1;
                ASSERT_TRUE(ABC_Parse_Pitch(text, Whole(text), back, end)) << text.toStdString();
                EXPECT_EQ(Pitch_ToABCText(back), text);
                EXPECT_EQ(back.Accidental, pitch.Accidental);
                EXPECT_EQ(end, text.size() - 1);
            }
    const struct {
        const char* Chars;
        bool bCore;
    } drums[] = {{"中", false}, {"中", true}, {"A", false}, {"\xef\x80\x81", true}, {"ab", false}, {"0", false}, {"", false}};
    for (const auto& drum : drums) {
        TrecNvx4Pitch pitch;
        pitch.Initialize_ToDrumPitch(QString::fromUtf8(drum.Chars), drum.bCore);
        const QString text = Pitch_ToABCText(pitch);
        TrecNvx4Pitch back;
        int32_t end = -1;
        SCOPED_TRACE(text.toStdString());
        if (pitch.DrumPitch.IsRest()) {
            // The rest of a drum voice is written as the digit 0.
            ASSERT_TRUE(ABC_Parse_Pitch(text, Whole(text), back, end));
            EXPECT_TRUE(back.IsRest());
            continue;
        }
        ASSERT_TRUE(ABC_Parse_Pitch(text, Whole(text), back, end));
        EXPECT_EQ(back.DrumPitch, pitch.DrumPitch);
        EXPECT_EQ(end, text.size() - 1);
    }

    // Every duration's suffix after a note.
    for (int d = sd64th; d <= sd1thPlus4; ++d) {
        const QString text = u'5' + Duration_ToABCText(TNvx4Duration(d));
        TrecNvx4ABCParseInfo_Note info;
        int32_t end = -1;
        ASSERT_TRUE(ABC_Parse_Note(text, Whole(text), info, end)) << text.toStdString();
        EXPECT_EQ(info.Duration.Value, d == sd4th ? sdNone : TNvx4Duration(d)) << text.toStdString();
        EXPECT_EQ(end, text.size() - 1);
    }

    // A whole note: arc starts, articulations, grace, chord, duration, control options.
    std::vector<TrecNvx4ArcABCInfo> arcs(3);
    arcs[1].TupletNumber = 3;
    arcs[2] = {5, 4, -0.75f, aasHide};
    TrecNvx4SymbolControlOptions options;
    options.AWCoef.InitializeToLock(2.0f);
    options.AWCoef.RightLineSpacingCoefArray = {0.5f, 0.5f};
    options.HideLevel = shlDigitOnly;
    options.UnderlineConnectType = ulctAlwaysConnect;
    const TNvx4PitchArray chord{[] {
        TrecNvx4Pitch p;
        p.Initialize_ToNormalPitch(Digit5, -1, ssFlat);
        return p;
    }(), [] {
        TrecNvx4Pitch p;
        p.Initialize_ToNormalPitch(Digit1, 2, ssNatural);
        return p;
    }()};
    const TNvx4PitchArray grace{chord[1], chord[0], chord[1]};
    const std::vector<TNvx4Articulation> marks{mfsaChanYin, mfsaDunYin2, mfsaYanYin};
    QString text;
    for (const auto& arc : arcs)
        text += arc.ToABCText_ArcStarting();
    text += Articulations_ToABCText(marks) + GracePitches_ToABCText(grace) + ChordPitches_ToABCText(chord) +
            Duration_ToABCText(sd16thDot) + options.ToABCText() + ")";
    TrecNvx4ABCParseInfo_Note info;
    int32_t end = -1;
    ASSERT_TRUE(ABC_Parse_Note(text, Whole(text), info, end)) << text.toStdString();
    EXPECT_EQ(end, text.size() - 1);
    ASSERT_EQ(info.ArcStartings.Value.size(), arcs.size());
    for (size_t i = 0; i < arcs.size(); ++i) {
        EXPECT_EQ(info.ArcStartings.Value[i].ABCInfo, arcs[i]) << i;
        EXPECT_EQ(info.ArcStartings.Value[i].Depth, static_cast<int32_t>(arcs.size() - 1 - i));
    }
    EXPECT_EQ(ArticulationsText(info.Articulations.Value), Articulations_ToABCText(marks));
    EXPECT_EQ(PitchesText(info.Grace.Value), PitchesText(grace));
    EXPECT_EQ(PitchesText(info.Pitches.Value), PitchesText(chord));
    EXPECT_EQ(info.Duration.Value, sd16thDot);
    EXPECT_EQ(info.ControlOptions.Value, options);
    EXPECT_EQ(info.ArcEndings.Value, 1);
}

// ---------------------------------------------------------------------------
// Notes as basic symbols of a voice

TEST(ABCNoteTest, BasicSymbolReaderGivesAQuarterWhenNoDurationIsWritten)
{
    const QString text = QStringLiteral("5 6_");
    int32_t end = -1;
    PNvx4ABCParseInfo_BasicSymbol record = ABC_ParseBasicSymbol(text, TQkRange::Create(0, 1), end);
    const auto* note = dynamic_cast<const TrecNvx4ABCParseInfo_Note*>(record.get());
    ASSERT_NE(note, nullptr);
    EXPECT_EQ(note->Duration.Value, sd4th);
    EXPECT_FALSE(note->Duration.Header.IsValid());
    record = ABC_ParseBasicSymbol(text, TQkRange::Create2(2, 3), end);
    note = dynamic_cast<const TrecNvx4ABCParseInfo_Note*>(record.get());
    ASSERT_NE(note, nullptr);
    EXPECT_EQ(note->Duration.Value, sd8th);
    EXPECT_EQ(end, 3);
    // A meter is tried first.
    const QString meter = QStringLiteral("3/4");
    record = ABC_ParseBasicSymbol(meter, Whole(meter), end);
    EXPECT_NE(dynamic_cast<const TrecNvx4ABCParseInfo_Meter*>(record.get()), nullptr);
}

TEST(ABCNoteTest, VoiceSectionYieldsNoteRecords)
{
    const QString text = Doc({
        ".Voice",
        "V:",
        "2/4 1_2_ (3 | #4gg_.{C:1.5}) [135]- /* 7 */ || {12}3 :|",
        "0 ?? x中 X{ab}_ 12/8 5,,, 6{DunYin}",
        ".Words",
        "1 2 3",
    });
    TNvx4ABCBuffer buffer(text);
    const auto& voice = buffer.Section_Voice;
    struct Expected {
        const char* Text;
        const char* Pitches; // empty for a meter or a barline
        TNvx4Duration Duration;
    } expected[] = {
        {"2/4", "", sdNone},         {"1_", "1", sd8th},       {"2_", "2", sd8th},
        {"(3", "3", sd4th},          {"|", "", sdNone},        {"#4gg_.{C:1.5})", "#4gg", sd8thDot},
        {"[135]-", "1 3 5", sd2th},  {"||", "", sdNone},       {"{12}3", "3", sd4th},
        {":|", "", sdNone},          {"0", "0", sd4th},
        {"x中", "x中", sd4th},       {"X{ab}_", "X{ab}", sd8th}, {"12/8", "", sdNone},
        {"5,,,", "5ddd", sd4th},     {"6", "6", sd4th},
    };
    ASSERT_EQ(voice.GetCount(), static_cast<int32_t>(std::size(expected)));
    for (size_t i = 0; i < std::size(expected); ++i) {
        SCOPED_TRACE(i);
        const auto* record = voice.Buffer[i].get();
        EXPECT_EQ(buffer.GetABCTextFromRange(record->Header.ABCTextRange), QString::fromUtf8(expected[i].Text));
        const auto* note = dynamic_cast<const TrecNvx4ABCParseInfo_Note*>(record);
        if (*expected[i].Pitches == 0) {
            EXPECT_EQ(record->Header.aType, QByteArray(expected[i].Text).contains('/') ? pitMeter : pitBarline);
            continue;
        }
        ASSERT_NE(note, nullptr);
        EXPECT_EQ(note->Header.aType, pitNote);
        EXPECT_EQ(PitchesText(note->Pitches.Value), QString::fromUtf8(expected[i].Pitches));
        EXPECT_EQ(note->Duration.Value, expected[i].Duration);
    }
}

} // namespace
