/*
 * Checks three attached records: texts, brackets and extension items made of music glyphs. An
 * attached text can hold special elements in braces, so a writer puts one in and the matching test
 * function has to recognise it and return its values. Brackets are checked through their written
 * line. Extension items are checked from the list parser through single items up to edits of the
 * first glyph, which parse the text, change one character and write the list again. Helpers such
 * as AttachTextOf build a record from a text, and the globals scope provides the options and music
 * font that the defaults and glyph tests rely on.
 */
#include "Nvx4.ABC.SymbolAttachExtendRecord.h"
#include "Nvx4.ABC.SymbolAttachFangZiRecord.h"
#include "Nvx4.ABC.SymbolAttachTextRecord.h"

#include "AttachRecordsTestSupport.h"
#include "DrawingGlobalsScope.h"
#include "NotationTestSupport.h"

#include <gtest/gtest.h>

namespace {

// Every test starts from the default options and a music font of its own.
class AttachRecordsTest : public ::testing::Test {
protected:
    TDrawingGlobalsScope FGlobals;
};

} // namespace

// ---------------------------------------------------------------------------
// Attached texts

TEST_F(AttachRecordsTest, TextDefaultsAndWriter)
{
    TrecNvx4SymbolAttachText rec = AttachTextOf(QString());
    EXPECT_EQ(rec.FontUsage, fuAttachText1);
    EXPECT_TRUE(rec.bAutoColor);
    EXPECT_FALSE(rec.bHide);
    EXPECT_EQ(rec.GetColor(), GetApplicationOptions().Page.Color.NonHighlightedMode_GetColor_ForeGnd());
    rec.InitializeToNormalText(QStringLiteral("rit."), fuExpression, {atotUp, atotRight});
    rec.Transform.Initialize(1.5f, 2, false, false, rtNone, 0);
    rec.Color = 0xFF00FF00u;
    rec.bAutoColor = false;
    EXPECT_EQ(rec.GetColor(), 0xFF00FF00u);
    // The colour is put in by the shared colour writer, so this check does not depend on how that
    // writer spells its digits.
    EXPECT_EQ(rec.ToABCText(), QStringLiteral("Expression, rit., {1.50, 2.00}, [UR], $ff00ff00, False, False")
                                   .replace(QStringLiteral("$ff00ff00"), Color_ToABCText(0xFF00FF00u)));
    // The stored text keeps at most 5000 units.
    rec.SetABCTextFromEscapedText(QString(6000, u'x'));
    // 6000 units go in, and the surplus is dropped without any report to the caller.
    EXPECT_EQ(rec.GetABCText().size(), AttachText_MaxTextLength);
}

// The output variables are shared by the blocks below. A value left by one block is often the
// opposite of what the next expects, which shows that the test function really writes it.
TEST_F(AttachRecordsTest, SingleElementWritersReadBackThroughTheirTests)
{
    TrecNvx4SymbolAttachText rec = AttachTextOf(QString());
    float length = 0;
    int32_t type = 0;
    bool bVert = false;

    // Lengths inside an element have one decimal, so 12.34 is written as 12.3 and comes back as
    // 12.3. The lost digit is not recoverable from the text.
    rec.SetABCTextToArc(12.34f, 2);
    EXPECT_EQ(rec.GetABCText(), QStringLiteral("{arc:12.3,2}"));
    ASSERT_TRUE(rec.IsArc(length, type));
    EXPECT_FLOAT_EQ(length, 12.3f);
    EXPECT_EQ(type, 2);

    // The direction is not a field of its own: the tag ends in v for a vertical line and in h for
    // a horizontal one.
    rec.SetABCTextToWaveLine(true, 15, 3);
    EXPECT_EQ(rec.GetABCText(), QStringLiteral("{wlv:15.0,3}"));
    ASSERT_TRUE(rec.IsWaveLine(bVert, length, type));
    EXPECT_TRUE(bVert);
    EXPECT_EQ(type, 3); // the wave type is read back too

    rec.SetABCTextToSolidLine(false, 8);
    EXPECT_EQ(rec.GetABCText(), QStringLiteral("{slh:8.0}"));
    ASSERT_TRUE(rec.IsSolidLine(bVert, length));
    // This was true after the wave line, so the function has to set it to false here.
    EXPECT_FALSE(bVert);
    EXPECT_EQ(TrecNvx4SymbolAttachText::GetABCTextOfVertLine(4), QStringLiteral("{slv:4.0}"));

    TGPSizeF size;
    // Both flags start as the opposite of what the rectangle holds, so they pass only when they
    // are written.
    bool bDashed = false, bFilled = true;
    rec.SetABCTextToRectangle({10, 5}, true, false);
    EXPECT_EQ(rec.GetABCText(), QStringLiteral("{rct:10.0,5.0,True,False}"));
    ASSERT_TRUE(rec.IsRectangle(size, bDashed, bFilled));
    EXPECT_TRUE(bDashed);
    EXPECT_FALSE(bFilled);
    // Rectangles and ellipses return the same kinds of values, so it is the tag that has to keep
    // them apart.
    EXPECT_FALSE(rec.IsEllipse(size, bDashed, bFilled));

    QString text;
    // The symbol numbered 0 counts as a long rest when its text is a number, here 4 rests.
    rec.SetABCTextToInsideMeasure(0, 20, QStringLiteral("4"));
    EXPECT_EQ(rec.GetABCText(), QStringLiteral("{ims:0,20.0,4}"));
    int32_t rests = 0;
    ASSERT_TRUE(rec.IsLongRest(rests));
    EXPECT_EQ(rests, 4);
    // With a text that is no number the element is still an inside-measure symbol, but no longer a
    // long rest.
    rec.SetABCTextToInsideMeasure(0, 20, QStringLiteral("x"));
    EXPECT_FALSE(rec.IsLongRest(rests));
    EXPECT_TRUE(rec.IsInsideMeasureSymbol(type, length, text));

    TNvx4GeneralLineType lineType = gltSolidLine;
    TNvx4FangZiTextPos textPos = fztpStart;
    bool bDown = false;
    // The line type and the text position are written as enum numbers: dashed is 1 and middle is
    // 2. Changing the order of these enums would change the meaning of saved texts.
    rec.SetABCTextToGeneralLine(gltDashedLine, false, 20, QStringLiteral("8va"), fztpMiddle, true);
    EXPECT_EQ(rec.GetABCText(), QStringLiteral("{glh:1,20.0,8va,2,True}"));
    ASSERT_TRUE(rec.IsGeneralLine(lineType, bVert, length, text, textPos, bDown));
    EXPECT_EQ(lineType, gltDashedLine);
    EXPECT_EQ(text, QStringLiteral("8va"));
    EXPECT_EQ(textPos, fztpMiddle);
    EXPECT_TRUE(bDown);

    // The parts are joined with semicolons because the comma already separates the length from the
    // list.
    rec.SetABCTextToScatterText(30, {QStringLiteral("a"), QStringLiteral("b")});
    EXPECT_EQ(rec.GetABCText(), QStringLiteral("{sct:30.0,a;b}"));
}

TEST_F(AttachRecordsTest, ElementTestsNeedExactlyOneElementBeginningWithItsTag)
{
    struct TCase {
        const char* Text;
        bool bBarNumber;
    };
    // The element has to be the whole text, beginning at the first character and in lower case. A
    // looser match would treat ordinary words next to a bar number as part of it.
    const TCase cases[] = {
        {"{bny:12,1}", true},
        {"a{bny:12,1}", false},          // a letter before it
        {"{bny:1,1}{bny:2,1}", false},   // two of them
        {" {bny:12,1}", false},          // the text must begin with the tag
        {"{BNY:12,1}", false},           // the tag as written
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Text);
        QString number;
        int32_t frame = 0;
        EXPECT_EQ(AttachTextOf(QString::fromUtf8(c.Text)).IsBarNumber(number, frame), c.bBarNumber);
    }
    TrecNvx4SymbolAttachText rec;
    rec.InitializeToBarNumber(7, 1, {});
    QString number;
    int32_t frame = 0;
    ASSERT_TRUE(rec.IsBarNumber(number, frame));
    // The number comes back as text and is padded to two digits, so 7 becomes 07.
    EXPECT_EQ(number, QStringLiteral("07"));
    EXPECT_EQ(frame, 1);
}

TEST_F(AttachRecordsTest, TempoIsTheFirstOrSecondElement)
{
    struct TCase {
        const char* Text;
        bool bTempo;
    };
    // A blank counts as an element. In "Allegro {J=90}" the tempo is therefore the third element
    // and is not looked for that far.
    const TCase cases[] = {
        {"{J=90}", true},
        {"Allegro{J=90}", true},
        {"Allegro {J=90}", false}, // a word, a blank and a tempo
        {"Allegro", false},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Text);
        float tempo = 0;
        TNvx4TempoIsType beat = tit4th;
        EXPECT_EQ(AttachTextOf(QString::fromUtf8(c.Text)).IsTempo(tempo, beat), c.bTempo);
        // The tempo value is compared only when one was found.
        if (c.bTempo) {
            EXPECT_FLOAT_EQ(tempo, 90);
        }
    }
}

TEST_F(AttachRecordsTest, PlainTextsAndPartNames)
{
    struct TCase {
        const char* Text;
        bool bNormalTextOnly;
    };
    // An empty text passes as plain because it holds no element that could speak against it.
    const TCase cases[] = {
        {"word", true},
        {"two words", false}, // the blank is an element of its own
        {"{bny:1,1}", false},
        {"", true},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Text);
        EXPECT_EQ(AttachTextOf(QString::fromUtf8(c.Text)).IsNormalTextOnly(), c.bNormalTextOnly);
    }
    TrecNvx4SymbolAttachText rec;
    rec.InitializeToNormalText(QStringLiteral("Flute"), fuPartName, {});
    QString name;
    ASSERT_TRUE(rec.IsPartName(name));
    EXPECT_EQ(name, QStringLiteral("Flute"));
    // The same text stops being a part name once the font usage changes, so the usage decides and
    // not the wording.
    rec.FontUsage = fuAttachText1;
    EXPECT_FALSE(rec.IsPartName(name));
}

TEST_F(AttachRecordsTest, OverlaysTakeTheirOwnColours)
{
    TrecNvx4SymbolAttachText partial = AttachTextOf(QStringLiteral("{ovl:20,10,False}"));
    partial.Color = 0xFF102030u;
    partial.bAutoColor = false;
    EXPECT_TRUE(partial.IsOverlaySymbol());
    EXPECT_FALSE(partial.IsFullOverlaySymbol());
    // A partial overlay keeps the red, green and blue of its colour but gets the alpha 0x60, so
    // 0xFF102030 becomes 0x60102030 and what lies below shows through.
    EXPECT_EQ(partial.GetColor(), 0x60102030u);
    const TrecNvx4SymbolAttachText full = AttachTextOf(QStringLiteral("{ovl:20,10,True}"));
    EXPECT_TRUE(full.IsFullOverlaySymbol());
    // A full overlay returns opaque white, not the page's foreground colour that other automatic
    // texts get.
    EXPECT_EQ(full.GetColor(), 0xFFFFFFFFu);
}

TEST_F(AttachRecordsTest, RightGraceNotes)
{
    TrecNvx4SymbolAttachText rec;
    TNvx4PitchArray pitches(2);
    pitches[0].Initialize_ToNormalPitch(5, 0, 0);
    pitches[1].Initialize_ToNormalPitch(3, 1, 0);
    rec.InitializeToRightGrace(pitches, {atotDown});
    // The pitches follow one another without a separator. The expected text uses the shared pitch
    // writer, so it checks the order and the tag, not the spelling of a pitch.
    EXPECT_EQ(rec.GetABCText(), QStringLiteral("{hyy:") + Pitch_ToABCText(pitches[0]) + Pitch_ToABCText(pitches[1]) + u'}');
    EXPECT_EQ(rec.Ocupy, (TNvx4AttachmentsOcupyTypes{atotDown}));
}

// ---------------------------------------------------------------------------
// Attached brackets

TEST_F(AttachRecordsTest, BracketDefaultsAndWriter)
{
    TrecNvx4SymbolAttachFangZi rec;
    // A new bracket starts with length 30 and the text "1.", whatever its kind or its place in the
    // line.
    rec.SetToDefault(afztFangZi, lscsFull, true);
    EXPECT_FLOAT_EQ(rec.Length, 30);
    EXPECT_EQ(rec.Text_ABC, QStringLiteral("1."));
    EXPECT_TRUE(rec.IsFangZiType());
    EXPECT_TRUE(rec.IsFull());
    // The colour is taken from the record and reused for the next one, which works because both
    // get the same default colour.
    const QString color = Color_ToABCText(rec.Color);
    EXPECT_EQ(rec.ToABCText(), QStringLiteral("Full,30.00,1.,False,True,%1,True").arg(color));
    // The kind keyword of a line is the kind's, whatever the continue style.
    rec.SetToDefault(afztDashedLine, lscsLeft, false);
    EXPECT_EQ(rec.ToABCText(), QStringLiteral("DashedLine,30.00,1.,False,False,%1,True").arg(color));
    rec.SetToDefault(afztFangZi, lscsRight, true);
    rec.SetText(QStringLiteral("1.,2."));
    // The comma is the field separator of the line, so a comma inside the text is written as the
    // escape \x002c. Written plainly, "2." would be taken for the next field.
    EXPECT_TRUE(rec.ToABCText().startsWith(QStringLiteral("Right,30.00,1.\\x002c2.,")));
}

// ---------------------------------------------------------------------------
// Extension items

TEST_F(AttachRecordsTest, ExtensionItemLists)
{
    // Glyphs without a position can stand side by side in one pair of braces. An item that has a
    // position needs braces of its own, as its commas would otherwise look like item separators.
    struct TCase {
        const char* Text;
        bool bRead;
        int32_t Count;
    };
    const TCase cases[] = {
        {"{\\xf00c}", true, 1},
        {"{\\xf00c, \\xf0d4}", true, 2},
        {"{{1.00, 2.00, \\xf0d4}, {\\xf00c}}", true, 2},
        {"{1.00, 2.00}", false, 0}, // a position without a glyph
        {"{{1.00, 2.00}}", false, 0},
        {"\\xf00c", false, 0},       // not in braces
        {"{}", false, 0},
        {"", false, 0},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Text);
        TrecNvx4AttachExtendData data;
        // The data is new for each text, so a count of 0 also shows that a refused text leaves no
        // half-read items behind.
        EXPECT_EQ(ABC_ParseAttachExtendData(QString::fromUtf8(c.Text), data), c.bRead);
        EXPECT_EQ(data.GetItemCount(), c.Count);
    }
}

TEST_F(AttachRecordsTest, ExtensionItemFieldsAndTheirText)
{
    // The fields are position x and y, glyph text, scale x and y, mirror, italic and rotation.
    // Position and scale values differ from one another, so a swapped pair would be noticed.
    const QString text = QStringLiteral("{1.5, -2, \\xf0d4, 2, 3, True, False, Rotate90}");
    TrecNvx4AttachExtendDataItem item;
    ASSERT_TRUE(ABC_ParseAttachExtendItem(text, Whole(text), item));
    EXPECT_EQ(item.Text_ABC, QStringLiteral("\\xf0d4"));
    // The stored text keeps the escape as written, and GetText turns it into the one character it
    // stands for.
    EXPECT_EQ(item.GetText(), QString(QChar(0xF0D4)));
    EXPECT_FLOAT_EQ(item.Pos.X, 1.5f);
    EXPECT_FLOAT_EQ(item.Pos.Y, -2);
    EXPECT_FLOAT_EQ(item.Transform.Sx, 2);
    EXPECT_FLOAT_EQ(item.Transform.Sy, 3);
    EXPECT_TRUE(item.Transform.bMirror);
    EXPECT_EQ(item.Transform.Rotate.aType, rt90);
    EXPECT_EQ(item.ToABCText(false), QStringLiteral("1.50, -2.00, \\xf0d4, 2.00, 3.00, True, False, Rotate90"));

    // A rotation that does not read ends the item there, keeping the rest.
    const QString bad = QStringLiteral("\\xf0d4, 2, 3, True, True, Turn");
    // The same item is read into again. It still holds the 90 degree rotation from the first text,
    // so the default rotation below shows that reading starts from a clean transform.
    ASSERT_TRUE(ABC_ParseAttachExtendItem(bad, Whole(bad), item));
    EXPECT_FLOAT_EQ(item.Transform.Sy, 3);
    EXPECT_TRUE(item.Transform.bMirror);
    EXPECT_TRUE(item.Transform.bItalic);
    EXPECT_TRUE(item.Transform.Rotate.IsDefault());

    struct TCase {
        TGPPointF Pos;
        float Scale;
        const char* Text;
    };
    // Leading and trailing fields are left out when they hold defaults. Position and scale are
    // written as pairs, so {1, 0} still gives both numbers: a single one before the glyph could
    // not be told apart as x or y.
    const TCase cases[] = {
        {{0, 0}, 1, "x"},
        {{0, 0}, 2, "x, 2.00, 2.00"},
        {{1, 0}, 1, "1.00, 0.00, x"},
        {{1, 2}, 2, "1.00, 2.00, x, 2.00, 2.00"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Text);
        TrecNvx4SymbolTransform2 transform;
        transform.Initialize_Scale(c.Scale);
        item.Initialize(QStringLiteral("x"), c.Pos, transform);
        EXPECT_EQ(item.ToABCText(false), QString::fromUtf8(c.Text));
        // The argument only adds the braces that an item needs inside a list; the fields stay the
        // same.
        EXPECT_EQ(item.ToABCText(true), u'{' + QString::fromUtf8(c.Text) + u'}');
    }
}

TEST_F(AttachRecordsTest, ExtensionSingleGlyphs)
{
    TrecNvx4SymbolAttachExtend rec;
    // The two numbers are the horizontal and vertical scale. The glyph is stored as an escape in
    // braces, the form the list parser reads.
    rec.Initialize(AttachExtend_ZhiKuoHaoChar, 1, 2, {atotLeft});
    EXPECT_EQ(rec.Text_ABC, QStringLiteral("{\\xf0d4}"));
    EXPECT_FLOAT_EQ(rec.Transform.Sy, 2);
    char16_t c = 0;
    ASSERT_TRUE(rec.IsSingleChar(c));
    EXPECT_EQ(c, AttachExtend_ZhiKuoHaoChar);
    EXPECT_TRUE(rec.IsBrace_ZhiKuoHao());
    // Two ways of not being a single glyph: two items in the list, and one item whose text has two
    // characters.
    EXPECT_FALSE(AttachExtendOf(QStringLiteral("{\\xf0d4, \\xf00c}")).IsSingleChar(c));
    EXPECT_FALSE(AttachExtendOf(QStringLiteral("{\\xf0d4\\xf00c}")).IsSingleChar(c));
    // A single glyph is not enough for this test; it must also be the bracket's own code point.
    EXPECT_FALSE(AttachExtendOf(QStringLiteral("{\\xf00c}")).IsBrace_ZhiKuoHao());

    // The record's writer: the sides and colour only when they say something.
    const QString color = Color_ToABCText(rec.Color);
    EXPECT_EQ(rec.ToABCText(), QStringLiteral("{\\xf0d4}, {1.00, 2.00}, [L], %1, True").arg(color));
    // Without sides the colour and its automatic flag disappear from the text too, leaving the
    // items and the scale.
    rec.Ocupy = {};
    EXPECT_EQ(rec.ToABCText(), QStringLiteral("{\\xf0d4}, {1.00, 2.00}"));
    // With the scale back at 1 nothing but the item list is left to write.
    rec.Transform.SetToDefault();
    EXPECT_EQ(rec.ToABCText(), QStringLiteral("{\\xf0d4}"));
}

TEST_F(AttachRecordsTest, SteppingTheFirstGlyphStaysOnGlyphsOfTheCoreFont)
{
    const TNvx4MusicFont& font = *GMusicFont();
    // The step back below goes from U+F00C to U+F00B and can succeed only when the font has that
    // glyph, so the test stops here if it does not.
    ASSERT_TRUE(font.CodePointExsitsForCoreFont(0xF00B));
    TrecNvx4SymbolAttachExtend rec = AttachExtendOf(QStringLiteral("{{1.00, 0.00, \\xf00c}, \\xf0d4}"));
    ASSERT_TRUE(rec.EditFirstChar_Prev());
    // Only the first glyph changes; its position stays. The list is written anew from the parsed
    // items, so the second item gains braces of its own.
    EXPECT_EQ(rec.Text_ABC, QStringLiteral("{{1.00, 0.00, \\xf00b}, {\\xf0d4}}"));
    ASSERT_TRUE(rec.EditFirstChar_Next());
    EXPECT_EQ(rec.Text_ABC, QStringLiteral("{{1.00, 0.00, \\xf00c}, {\\xf0d4}}"));

    // Never below U+F001.
    rec = AttachExtendOf(AttachExtendGlyph(0xF001));
    // A refused step returns false and must leave the text as it was.
    EXPECT_FALSE(rec.EditFirstChar_Prev());
    EXPECT_EQ(rec.Text_ABC, AttachExtendGlyph(0xF001));
    rec = AttachExtendOf(AttachExtendGlyph(0xF002));
    // Whether U+F001 has a glyph depends on the font, so the expected result is asked from the
    // font itself.
    EXPECT_EQ(rec.EditFirstChar_Prev(), font.CodePointExsitsForCoreFont(0xF001));

    // Not onto a code point without a glyph.
    char16_t last = 0;
    // Looks for the first glyph whose next code point is empty. The search stays below U+F100, and
    // 0 means none was found, which ends the test below.
    for (char16_t c = 0xF001; c < 0xF100 && !last; ++c)
        if (font.CodePointExsitsForCoreFont(c) && !font.CodePointExsitsForCoreFont(c + 1))
            last = c;
    ASSERT_NE(last, 0);
    rec = AttachExtendOf(AttachExtendGlyph(last));
    EXPECT_FALSE(rec.EditFirstChar_Next());
    EXPECT_EQ(rec.Text_ABC, AttachExtendGlyph(last));

    // A text that does not read is left alone.
    rec = AttachExtendOf(QStringLiteral("\\xf00c"));
    // A glyph without braces is not a valid list, so there is no first item to step.
    EXPECT_FALSE(rec.EditFirstChar_Next());
    EXPECT_EQ(rec.Text_ABC, QStringLiteral("\\xf00c"));
}

TEST_F(AttachRecordsTest, SettingTheFirstGlyph)
{
    TrecNvx4SymbolAttachExtend rec = AttachExtendOf(QStringLiteral("{\\xf00cx, \\xf0d4}"));
    // Only the leading character is replaced. The x after the escape belongs to the same item and
    // has to stay, as does the second item.
    rec.SetUnicode(0xF250);
    EXPECT_EQ(rec.Text_ABC, QStringLiteral("{{\\xf250x}, {\\xf0d4}}"));
    // An unreadable text stays as it is rather than becoming an empty list.
    rec = AttachExtendOf(QStringLiteral("{1.00, 2.00}"));
    rec.SetUnicode(0xF250);
    EXPECT_EQ(rec.Text_ABC, QStringLiteral("{1.00, 2.00}"));
}
