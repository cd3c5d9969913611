/*
 * Checks the notation's text element: the values it starts with, what its typed queries give out,
 * and the readers that fill it from the inside of a brace group. A reader takes a text, a range in
 * it and an element, and returns whether the text was its own kind and complete. The queries then
 * return whether the element is of the asked kind and hand the values out through reference
 * arguments. Several cases query an element of the wrong kind or reuse one after an earlier read,
 * so they also fix what the outputs hold on failure and that a new read replaces the old one.
 */
#include "Nvx4.ABC.TextElement.h"

#include "NotationTestSupport.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using TTagReader = std::function<bool(const QString&, const TQkRange&, TRecNvx4TextElement&)>;

// The inside of a brace group read by AReader.
bool ReadInner(const TTagReader& AReader, const QString& AInner, TRecNvx4TextElement& AElement)
{
    // The readers work on a range inside a text, so the range has to be made from the same string
    // that is passed beside it.
    return AReader(AInner, Whole(AInner), AElement);
}

} // namespace

TEST(TextElementTest, ANewElementIsInvalidWithTheStartValues)
{
    const TRecNvx4TextElement e;
    // The type alone marks the element as empty. Tempo, lengths and sizes already hold usable
    // values, so they cannot tell whether anything was set.
    EXPECT_EQ(e.aType, stetInvalid);
    EXPECT_FALSE(e.KeyAndMeters.Key.IsValid());
    EXPECT_TRUE(e.KeyAndMeters.Meters.empty());
    EXPECT_EQ(e.Tempo, 120.0f);
    EXPECT_EQ(e.TempoIsType, tit4th);
    EXPECT_EQ(e.ChordSubStyle, nssZip);
    EXPECT_EQ(e.WaveLine_Length, 10.0f);
    EXPECT_EQ(e.Rectangle_Size, TGPSizeF(10, 5));
    EXPECT_EQ(e.Ellipse_Size, TGPSizeF(10, 8));
    EXPECT_FALSE(e.Rectangle_bDashed || e.Ellipse_bDashed);
}

// A play mark is kept apart from the element: a copy must carry its own,
// and an element never given one reads as an invalid mark.
TEST(TextElementTest, ACopyCarriesItsOwnPlayMark)
{
    TRecNvx4TextElement marked;
    EXPECT_EQ(marked.ComplexPlay.Get().aType, ComplexPlayType_None);
    marked.aType = stetComplexPlay;
    marked.ComplexPlay.Edit().FromABCText(QStringLiteral("{cpo:PT13=90}"));
    ASSERT_EQ(marked.ComplexPlay.Get().ToHMIText(), QStringLiteral("PT13"));

    TRecNvx4TextElement copy = marked;
    // Were the mark shared between copies, this edit would also turn the mark of the first element
    // from PT13 into PO.
    copy.ComplexPlay.Edit().FromABCText(QStringLiteral("{cpo:PO=1-4}"));
    EXPECT_EQ(copy.ComplexPlay.Get().ToHMIText(), QStringLiteral("PO"));
    EXPECT_EQ(marked.ComplexPlay.Get().ToHMIText(), QStringLiteral("PT13"));

    // Assignment is checked apart from copy construction: the target already holds the mark PO,
    // which has to give way to PT13.
    copy = marked;
    TrecComplexPlay read;
    EXPECT_TRUE(copy.IsComplexPlay(read));
    EXPECT_EQ(read.ToHMIText(), QStringLiteral("PT13"));
    // The reset has to drop the copy's mark along with its type, and must not reach the element it
    // was assigned from.
    copy.SetToInvalid();
    EXPECT_FALSE(copy.IsComplexPlay(read));
    EXPECT_EQ(copy.ComplexPlay.Get().aType, ComplexPlayType_None);
    EXPECT_EQ(marked.ComplexPlay.Get().ToHMIText(), QStringLiteral("PT13"));
}

TEST(TextElementTest, NormalTextKeepsAtMostFiveThousandCharacters)
{
    TRecNvx4TextElement e;
    // A text that is too long is cut, not refused: 6000 characters go in, the element still counts
    // as normal text and 5000 remain.
    e.SetNormalText(QString(6000, u'a'));
    QString text;
    ASSERT_TRUE(e.IsNormalText(text));
    EXPECT_EQ(text.size(), 5000);
}

TEST(TextElementTest, TempoInQuarterNotesPerMinute)
{
    // The speed in quarter notes is the tempo times the length of its beat in quarters: 120
    // eighths give 120 x 0.5 = 60, 80 dotted quarters 80 x 1.5 = 120, 60 halves 60 x 2 = 120 and
    // 40 dotted halves 40 x 3 = 120.
    struct Case {
        TNvx4TempoIsType Type;
        float Tempo, Bpm;
    } cases[] = {{tit4th, 90, 90}, {tit8th, 120, 60}, {tit4thDot, 80, 120}, {tit2th, 60, 120}, {tit2thDot, 40, 120}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.Type));
        TRecNvx4TextElement e;
        e.aType = stetTempo;
        e.Tempo = c.Tempo;
        e.TempoIsType = c.Type;
        float bpm = 0;
        TNvx4TempoIsType type = tit4th;
        ASSERT_TRUE(e.IsTempo(bpm, type));
        EXPECT_FLOAT_EQ(bpm, c.Bpm);
        EXPECT_EQ(type, c.Type);
    }
    TRecNvx4TextElement other;
    // The text reads like a tempo mark, but the type is normal text, so no tempo may come out of
    // it.
    other.SetNormalText("J=90");
    EXPECT_EQ(other.GetTempo_BPM(), 0.0f);
    // Both outputs start at values other than the expected ones, which shows that a refused query
    // still writes its defaults, 120 and the quarter note. GetTempo_BPM differs: it gives 0 for an
    // element that is no tempo.
    float bpm = 0;
    TNvx4TempoIsType type = tit2th;
    EXPECT_FALSE(other.IsTempo(bpm, type));
    EXPECT_EQ(bpm, 120.0f);
    EXPECT_EQ(type, tit4th);
}

TEST(TextElementTest, KeyAndMetersNeedAValidKeyOrMeter)
{
    TRecNvx4TextElement e;
    e.aType = stetKeyAndMeters;
    TrecNvx4KeyAndMeters value;
    EXPECT_FALSE(e.IsKeyAndMeters(value)); // no key, no meters
    // One meter is enough; the key stays invalid. The check before this showed that the type
    // without either of them is not.
    e.KeyAndMeters.Meters = {TrecNvx4Meter::Create(3, 4)};
    ASSERT_TRUE(e.IsKeyAndMeters(value));
    EXPECT_EQ(value.Meters.front(), TrecNvx4Meter::Create(3, 4));
}

TEST(TextElementTest, LongRestIsAnInsideMeasureOfTypeZeroWithACount)
{
    // A long rest needs type 0 and a text that reads as a count above zero. The same "12" under
    // type 1 is an ordinary inside measure.
    struct Case {
        int32_t Type;
        const char* Text;
        bool bLongRest;
        int32_t Count;
    } cases[] = {{0, "12", true, 12}, {0, "0", false, 0}, {0, "", false, 0}, {0, "x", false, 0}, {1, "12", false, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Text);
        TRecNvx4TextElement e;
        e.aType = stetInsideMeasure;
        e.InsideMeasure_type = c.Type;
        e.InsideMeasure_Text = c.Text;
        // Starts at -1, so the 0 expected in the refused rows proves that the query writes the
        // count on failure too.
        int32_t count = -1;
        EXPECT_EQ(e.IsLongRest(count), c.bLongRest);
        EXPECT_EQ(count, c.Count);
    }
}

TEST(TextElementTest, ChordOfOnePitchIsASingleNote)
{
    TRecNvx4TextElement e;
    e.aType = stetChord;
    TrecNvx4Pitch p;
    p.Initialize_ToNormalPitch(5, 1, 0);
    e.ChordPitches = {p};
    e.ChordSubStyle = nssSmallSize;
    TrecNvx4Pitch pitch;
    TNvx4NoteSubStyle sub = nssNormal;
    ASSERT_TRUE(e.IsChord_SingleNote(pitch, sub));
    EXPECT_EQ(pitch.ToABCText(), p.ToABCText());
    EXPECT_EQ(sub, nssSmallSize);
    // The same pitch once more already makes it a chord: the entries are counted, not the
    // different pitches.
    e.ChordPitches.push_back(p);
    EXPECT_FALSE(e.IsChord_SingleNote(pitch, sub));
}

// ---------------------------------------------------------------------------
// Tag readers

TEST(TextElementTagTest, GapReadsANumberAfterTheTagInAnyCase)
{
    // The tag is matched without regard to case, and the number ends at the first character that
    // does not belong to it, so "2.5x" reads as 2.5.
    for (const char* inner : {"GAP:2.5", "gap:2.5", "Gap:2.5x"}) {
        SCOPED_TRACE(inner);
        TRecNvx4TextElement e;
        ASSERT_TRUE(ReadInner(ABC_ParseTextElement_Gap, inner, e));
        EXPECT_EQ(e.aType, stetGap);
        EXPECT_FLOAT_EQ(e.Gap, 2.5f);
    }
    // Refused in turn: nothing after the colon, no digits, no colon, and the tag of another
    // reader. The element must keep its invalid type each time.
    for (const char* inner : {"GAP:", "GAP:x", "GAP 2", "bny:2"}) {
        SCOPED_TRACE(inner);
        TRecNvx4TextElement e;
        EXPECT_FALSE(ReadInner(ABC_ParseTextElement_Gap, inner, e));
        EXPECT_EQ(e.aType, stetInvalid);
    }
}

TEST(TextElementTagTest, BarNumberTextAndFrameType)
{
    struct Case {
        const char* Inner;
        bool bReads;
        const char* Text;
        int32_t Frame;
    } cases[] = {
        {"bny:12", true, "12", 1},
        {"bny:12,x", true, "12", 1},     // a frame type that is no integer keeps 1
        {"BNY: 007 ,3", true, "007", 3},
        {"bny:\\x0031,2", true, "\\x0031", 2}, // the text as written
        {"bny: ", false, "", 0},
        {"bny:,3", false, "", 0},
    };
    // Spaces round the text are dropped but its zeros stay, since it is kept as text: " 007 "
    // becomes "007". A missing frame type gives 1, while the query on a refused element gives an
    // empty text and frame 0.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Inner);
        TRecNvx4TextElement e;
        ASSERT_EQ(ReadInner(ABC_ParseTextElement_BarNumber, c.Inner, e), c.bReads);
        QString text;
        int32_t frame = -1;
        EXPECT_EQ(e.IsBarNumber(text, frame), c.bReads);
        EXPECT_EQ(text, QString::fromUtf8(c.Text));
        EXPECT_EQ(frame, c.Frame);
    }
}

TEST(TextElementTagTest, WaveAndSolidLinesTakeTheirOrientationFromTheTag)
{
    TRecNvx4TextElement e;
    bool bVert = false;
    float length = 0;
    int32_t type = -1;
    ASSERT_TRUE(ReadInner(ABC_ParseTextElement_WaveLine, "wlv:12", e));
    ASSERT_TRUE(e.IsWaveLine(bVert, length, type));
    EXPECT_TRUE(bVert);
    EXPECT_EQ(length, 12.0f);
    EXPECT_EQ(type, 0);
    // The element still holds the wave line. A successful read has to replace its type, or the
    // solid line query below would refuse it.
    ASSERT_TRUE(ReadInner(ABC_ParseTextElement_SolidLine, "SLH:7.5", e));
    ASSERT_TRUE(e.IsSolidLine(bVert, length));
    EXPECT_FALSE(bVert);
    EXPECT_EQ(length, 7.5f);
    // An empty length is refused even though a number follows the comma. The next check gives the
    // wave reader a solid line's tag.
    EXPECT_FALSE(ReadInner(ABC_ParseTextElement_SolidLine, "slh:,5", e));
    EXPECT_FALSE(ReadInner(ABC_ParseTextElement_WaveLine, "slv:5", e));
}

TEST(TextElementTagTest, GeneralLineFields)
{
    TRecNvx4TextElement e;
    TNvx4GeneralLineType type = gltSolidLine;
    bool bVert = false, bDown = false;
    float length = 0;
    QString text;
    // Starts at a value other than the expected fztpStart, so the first query must really write
    // the default.
    TNvx4FangZiTextPos pos = fztpEnd;

    // A text position out of range keeps the defaults of position and down flag.
    ASSERT_TRUE(ReadInner(ABC_ParseTextElement_GeneralLine, "glv:3,20,abc,5", e));
    ASSERT_TRUE(e.IsGeneralLine(type, bVert, length, text, pos, bDown));
    EXPECT_EQ(type, static_cast<TNvx4GeneralLineType>(3));
    EXPECT_TRUE(bVert);
    EXPECT_EQ(length, 20.0f);
    EXPECT_EQ(text, "abc");
    EXPECT_EQ(pos, fztpStart);
    EXPECT_FALSE(bDown);

    // Position 4 is the last one accepted and gives fztpEnd; the 5 above fell back to the start.
    // The doubled backslash is one character to the reader, which sees 1\s2 and turns \s into a
    // space.
    ASSERT_TRUE(ReadInner(ABC_ParseTextElement_GeneralLine, "glh:11,30,1\\s2,4,true", e));
    ASSERT_TRUE(e.IsGeneralLine(type, bVert, length, text, pos, bDown));
    EXPECT_EQ(type, gltDashedFangZi_Left);
    EXPECT_FALSE(bVert);
    EXPECT_EQ(text, "1 2"); // escapes decoded
    EXPECT_EQ(pos, fztpEnd);
    EXPECT_TRUE(bDown);

    // A line type out of range refuses the whole tag, unlike a text position out of range. The
    // length is required as well: missing, empty or not a number, it fails the read.
    for (const char* bad : {"glh:22,20", "glh:-1,20", "glh:3,x", "glh:3", "glh:3,"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(ReadInner(ABC_ParseTextElement_GeneralLine, bad, e));
    }
}

TEST(TextElementTagTest, ShapesNeedSizeAndDashedFlag)
{
    TRecNvx4TextElement e;
    TGPSizeF size;
    // The filled flag starts true, and the rectangle below leaves its fourth value out, so the
    // query has to set it to false.
    bool bDashed = false, bFilled = true;
    ASSERT_TRUE(ReadInner(ABC_ParseTextElement_Rectangle, "rct:10,5,True", e));
    ASSERT_TRUE(e.IsRectangle(size, bDashed, bFilled));
    EXPECT_EQ(size, TGPSizeF(10, 5));
    EXPECT_TRUE(bDashed);
    EXPECT_FALSE(bFilled);
    ASSERT_TRUE(ReadInner(ABC_ParseTextElement_Ellipse, "els:4.5,3,false,TRUE", e));
    ASSERT_TRUE(e.IsEllipse(size, bDashed, bFilled));
    EXPECT_EQ(size, TGPSizeF(4.5f, 3));
    EXPECT_FALSE(bDashed);
    EXPECT_TRUE(bFilled);
    // The dashed flag is required and must be a true or false word in any case; the filled flag
    // may be left out.
    EXPECT_FALSE(ReadInner(ABC_ParseTextElement_Rectangle, "rct:10,5", e));
    EXPECT_FALSE(ReadInner(ABC_ParseTextElement_Rectangle, "rct:10,5,maybe", e));

    TrecOverlaySymbolParams overlay;
    ASSERT_TRUE(ReadInner(ABC_ParseTextElement_Overlay, "ovl:30,12,True", e));
    ASSERT_TRUE(e.IsOverlay(overlay));
    EXPECT_EQ(overlay.ASize, TGPSizeF(30, 12));
    EXPECT_TRUE(overlay.bFullOverlay);
    // After this refused read the element no longer counts as the overlay read before it, and the
    // query sets its output back to 20 by 10.
    EXPECT_FALSE(ReadInner(ABC_ParseTextElement_Overlay, "ovl:30,12", e));
    EXPECT_FALSE(e.IsOverlay(overlay));
    EXPECT_EQ(overlay.ASize, TGPSizeF(20, 10));
}

TEST(TextElementTagTest, ArcAndInsideMeasure)
{
    TRecNvx4TextElement e;
    float length = 0;
    int32_t style = -1;
    ASSERT_TRUE(ReadInner(ABC_ParseTextElement_Arc, "arc:15,6", e));
    ASSERT_TRUE(e.IsArc(length, style));
    EXPECT_EQ(length, 15.0f);
    EXPECT_EQ(style, 6);
    EXPECT_FALSE(ReadInner(ABC_ParseTextElement_Arc, "arc:15", e));

    int32_t type = -1;
    QString text;
    // The third field may be blank but must be there: two spaces give an empty text, whereas
    // "ims:0,20" below is refused.
    ASSERT_TRUE(ReadInner(ABC_ParseTextElement_InsideMeasure, "ims:0,20,  ", e));
    ASSERT_TRUE(e.IsInsideMeasure(type, length, text));
    EXPECT_EQ(type, 0);
    EXPECT_EQ(length, 20.0f);
    EXPECT_TRUE(text.isEmpty());
    // Type 0 with a number as text is what IsLongRest looks for, so a tag that was read can answer
    // as a long rest of 8 measures.
    ASSERT_TRUE(ReadInner(ABC_ParseTextElement_InsideMeasure, "ims:0,20,8", e));
    int32_t count = 0;
    EXPECT_TRUE(e.IsLongRest(count));
    EXPECT_EQ(count, 8);
    EXPECT_FALSE(ReadInner(ABC_ParseTextElement_InsideMeasure, "ims:0,20", e));
}

TEST(TextElementTagTest, InnerTextKindsKeepTheRestAsWritten)
{
    // The pointer to member names the field in which the text should land, so that one loop can
    // check kinds stored in different fields.
    struct Case {
        const char* Inner;
        TNvx4TextElementType Type;
        QString TRecNvx4TextElement::*Field;
    } cases[] = {
        {"cnn:[frame1]C[m]", stetChordName, &TRecNvx4TextElement::ChordName_Text},
        {"nwc:5g,1", stetNoteWithCircle, &TRecNvx4TextElement::NoteWithCircle_Text},
        {"sct:30,ab;c", stetScatterText, &TRecNvx4TextElement::ScatterText},
        {"LAC:1,2,3", stetLinesAndCurves, &TRecNvx4TextElement::LinesAndCurves_Str},
        {"hpf:nonsense", stetBeatDrawing, &TRecNvx4TextElement::BeatDrawing_Str},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Inner);
        TRecNvx4TextElement e;
        ASSERT_TRUE(ReadInner(ABC_ParseTextElement_InnerText, c.Inner, e));
        EXPECT_EQ(e.aType, c.Type);
        // Each tag here is three letters and a colon, so dropping four characters leaves the
        // expected text: "cnn:[frame1]C[m]" gives "[frame1]C[m]". The content is not checked, as
        // "hpf:nonsense" shows.
        EXPECT_EQ(e.*c.Field, QString::fromUtf8(c.Inner).mid(4));
    }
    TRecNvx4TextElement e;
    EXPECT_FALSE(ReadInner(ABC_ParseTextElement_InnerText, "cnn:", e)); // nothing after the tag
    EXPECT_FALSE(ReadInner(ABC_ParseTextElement_InnerText, "rct:1,2,true", e));
}
