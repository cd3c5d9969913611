// The dialogs of the output commands: the export-image format, the
// page-number format and the extract-part dialog, each driven through
// the program's provider by the scripted runner.

#include "DialogTestSupport.h"
#include "MyUtils.GDIPlus.Path.h"
#include "MyUtils.VCL.h"
#include "frmEditPageNumber.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPrinter>
#include <QSpinBox>
#include <QTemporaryDir>

namespace {

using ExportDialogsTest = TDialogTest;

// Runs the output dialogs through the program's provider and compares the record handed in with
// the one that comes back. Steps find controls by name, change them as a user would and check
// dependent controls while the dialog is open; the returned fields are checked after it closes.
// Fields a step does not touch are checked as well, since OK must carry them through. Paper sizes
// are in millimetres, which the pixel figures depend on. The last test needs no window and checks
// the extract-part record by itself.
TrecNvx4FormInfo_SelectFormatAndRes A4Params()
{
    TrecNvx4FormInfo_SelectFormatAndRes info;
    info.ResInfo.PageSize = {210, 297};
    return info;
}

TEST_F(ExportDialogsTest, TheCustomResolutionIsHeldBetween72And1200)
{
    struct TCase {
        const char* Typed;
        float Saved;
    };
    // Out-of-range input is corrected rather than refused, so OK succeeds in each row: 5000 drops
    // to 1200, 10 rises to 72, and an empty edit also gives 72.
    const TCase cases[] = {{"5000", 1200}, {"", 72}, {"300", 300}, {"10", 72}};
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Typed);
        TrecNvx4FormInfo_SelectFormatAndRes info = A4Params();
        info.FileFormat = 3;
        Runner.Then(QStringLiteral("TFormSelectFormatAndResForExportImage"), [&](QDialog& d) {
            auto* custom = Child<TQkLabeledEdit>(d, "ledCustomDPI");
            EXPECT_FALSE(custom->isEnabled());
            // The resolution type doubles as the button index, so the order of the radio buttons
            // must match the enum. Choosing custom enables the edit, which has to happen before
            // typing.
            Child<TQkRadioGroup>(d, "rdgResolution")->GetButton(rtCustom)->click();
            EXPECT_TRUE(custom->isEnabled());
            TypeInto(custom, QString::fromLatin1(c.Typed));
        });
        ASSERT_TRUE(GetDialogProvider().ShowFormSelectFormatAndResForExportImage(info));
        EXPECT_EQ(info.ResInfo.ResType, rtCustom);
        EXPECT_EQ(info.ResInfo.DPIOfCustum, c.Saved);
        // The step never touches the format, so 3 must come back as it went in.
        EXPECT_EQ(info.FileFormat, 3);
        EXPECT_EQ(info.ResInfo.PageSize.Width, 210);  // handed back unchanged
    }
}

TEST_F(ExportDialogsTest, ThePixelSizeFollowsTheResolution)
{
    TrecNvx4FormInfo_SelectFormatAndRes info = A4Params();
    info.ResInfo.ResType = rtLow;
    Runner.Then(QStringLiteral("TFormSelectFormatAndResForExportImage"), [](QDialog& d) {
        auto* label = Child<QLabel>(d, "lblPixelSize");
        // At 96 dots per inch, 210 / 25.4 * 96 = 793.7 and 297 / 25.4 * 96 = 1122.5, rounded to
        // 794 and 1123. The middle setting matches 150 dots per inch: 1240.2 and 1753.9 give 1240
        // and 1754.
        EXPECT_EQ(label->text(), QStringLiteral("像素大小：794 x 1123"));
        Child<TQkRadioGroup>(d, "rdgResolution")->GetButton(rtMiddle)->click();
        EXPECT_EQ(label->text(), QStringLiteral("像素大小：1240 x 1754"));
        Child<TQkRadioGroup>(d, "rdgFileFormat")->GetButton(1)->click();
    });
    ASSERT_TRUE(GetDialogProvider().ShowFormSelectFormatAndResForExportImage(info));
    EXPECT_EQ(info.ResInfo.ResType, rtMiddle);
    EXPECT_EQ(info.FileFormat, 1);
}

TEST_F(ExportDialogsTest, ThePageNumberDialogReturnsWhatItsEditHolds)
{
    TrecFormInfo_EditPageNumber info;
    info.Value = QStringLiteral("{PageNumber}");
    QStringList previewed;
    // The callback notes each template it is asked to draw and paints a fixed 10 by 5 rectangle,
    // so the measured ink depends on the preview's scale and not on the text.
    info.DrawPreview = [&previewed](const IGPGraphics& g, const QString& ATemplate) {
        previewed << ATemplate;
        TQkGDIPlusPath::PathFill_Rectangle(g, {0, 0, 10, 5}, 0xFF000000u);
    };
    Runner.Then(QStringLiteral("TFormEditPageNumber"), [&](QDialog& d) {
        auto* edit = Child<TQkLabeledEdit>(d, "ledPageNumberFormat");
        EXPECT_EQ(edit->text(), QStringLiteral("{PageNumber}"));
        auto* examples = Child<TQkRadioGroup>(d, "rdgExamples");
        // Guards the fixed indexes 10 and 4 used below.
        ASSERT_EQ(examples->GetItemCount(), 12);
        EXPECT_EQ(examples->GetItemText(10), QStringLiteral("本谱使用Tonlet简谱软件制作"));
        // Picking an example copies its template into the edit, replacing what was there.
        examples->GetButton(4)->click();
        EXPECT_EQ(edit->text(), QStringLiteral("第{PageNumber}页"));
        // The preview is drawn at twice the size: 10 mm is about 76 pixels.
        EXPECT_NEAR(InkBounds(PreviewOf(d)).width(), 2 * 10 * 96 / 25.4, 2);
        // A text without the placeholder is accepted and returned as typed.
        TypeInto(edit, QStringLiteral("第几页"));
    });
    ASSERT_TRUE(GetDialogProvider().ShowFormEditPageNumber(info));
    EXPECT_EQ(info.Value, QStringLiteral("第几页"));
    EXPECT_EQ(previewed.constLast(), QStringLiteral("第几页"));
    // Tested by membership, not position, because the number of repaints between two edits is not
    // fixed.
    EXPECT_TRUE(previewed.contains(QStringLiteral("第{PageNumber}页")));
    // With an argument the example gains it in brackets; the dialog above showed the same entry
    // without brackets.
    EXPECT_EQ(PageNumberFormat_Examples(QStringLiteral("tonlet.example"))[10],
              QStringLiteral("本谱使用Tonlet简谱软件制作 (tonlet.example)"));

    // Cancel leaves the record alone.
    Runner.Then(QStringLiteral("TFormEditPageNumber"), [](QDialog& d) {
        TypeInto(Child<TQkLabeledEdit>(d, "ledPageNumberFormat"), QStringLiteral("x"));
    }, TModalEnd::Esc);
    EXPECT_FALSE(GetDialogProvider().ShowFormEditPageNumber(info));
    EXPECT_EQ(info.Value, QStringLiteral("第几页"));
}

TEST_F(ExportDialogsTest, TheExtractPartDialogListsThePartsAndTheFlags)
{
    TrecFormInfo_ExtractParts info;
    info.PartsCount = 3;
    info.bDeleteEmptyLine = true;
    Runner.Then(QStringLiteral("TFormExtractParts"), [](QDialog& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("提取分谱"));
        auto* parts = Child<QComboBox>(d, "cbbParts");
        ASSERT_EQ(parts->count(), 3);
        // Captions count from 1 and indexes from 0, so the third part is item 2, and 2 is also
        // what the record returns.
        EXPECT_EQ(parts->itemText(2), QStringLiteral("第3声部"));
        EXPECT_EQ(parts->currentIndex(), 0);
        EXPECT_TRUE(Child<QCheckBox>(d, "chkDeleteEmptyLine")->isChecked());
        parts->setCurrentIndex(2);
        Child<QCheckBox>(d, "chkWithFirstPart")->click();
    });
    ASSERT_TRUE(GetDialogProvider().ShowFormExtractParts(info));
    EXPECT_EQ(info.PartIndexToExtract, 2);
    EXPECT_TRUE(info.bWithFirstPart);
    EXPECT_TRUE(info.bDeleteEmptyLine);
}

TEST_F(ExportDialogsTest, ThePrintDialogOffersThePagesAndTellsTheChoice)
{
    QTemporaryDir dir;
    QPrinter printer;
    // PDF output to a temporary folder keeps the test independent of an installed printer.
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir.filePath(QStringLiteral("out.pdf")));
    TrecNvx4FormInfo_Print info;
    info.PageCount = 3;
    info.ToPage = 3;
    // The record holds a bare pointer, so the printer must outlive the dialog call.
    info.Printer = &printer;
    Runner.Then(QStringLiteral("PrintDialog"), [](QDialog& d) {
        // These are the object names inside Qt's own print dialog, so the pointers are checked
        // before use.
        auto* from = d.findChild<QSpinBox*>(QStringLiteral("from"));
        auto* to = d.findChild<QSpinBox*>(QStringLiteral("to"));
        ASSERT_NE(from, nullptr);
        ASSERT_NE(to, nullptr);
        EXPECT_EQ(to->maximum(), 3);
        // The page range has to be chosen for the two page numbers to count.
        Child<QRadioButton>(d, "printRange")->click();
        from->setValue(2);
        to->setValue(3);
        // The step closes the dialog itself, which is why its end is `TModalEnd::None`.
        QMetaObject::invokeMethod(&d, "accept");
    }, TModalEnd::None);
    ASSERT_TRUE(GetDialogProvider().ShowPrintDialog(info));
    EXPECT_EQ(info.PrintRange, prPageRange);
    EXPECT_EQ(info.FromPage, 2);
    EXPECT_EQ(info.ToPage, 3);
}

TEST(ExtractPartsInfoTest, ThePartsToDeleteAreAllButTheExtractedOne)
{
    struct TCase {
        int32_t Count, Part;
        bool bWithFirst;
        std::vector<int32_t> Expected;
    };
    // Part indexes start at 0. With four parts and part 2 extracted, 0, 1 and 3 are deleted;
    // keeping the first part as well takes 0 off that list and leaves 1 and 3.
    const TCase cases[] = {
        {4, 2, false, {0, 1, 3}},
        {4, 2, true, {1, 3}},
        {4, 0, true, {1, 2, 3}},  // the first part is the extracted one
        {1, 0, false, {}},        // below two parts
    };
    for (const TCase& c : cases) {
        TrecFormInfo_ExtractParts info;
        info.PartsCount = c.Count;
        info.PartIndexToExtract = c.Part;
        info.bWithFirstPart = c.bWithFirst;
        EXPECT_EQ(info.GetPartsToDelete(), c.Expected) << c.Count << "/" << c.Part << "/" << c.bWithFirst;
    }
    TrecFormInfo_ExtractParts info;
    // The accepted range is 2 to 32 inclusive, tried on both sides of each limit.
    for (int32_t count : {1, 2, 32, 33}) {
        info.PartsCount = count;
        EXPECT_EQ(info.CheckPartsCount(), count >= 2 && count <= 32) << count;
    }
}

} // namespace
