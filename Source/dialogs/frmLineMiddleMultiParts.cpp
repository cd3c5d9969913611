/*
 * Asks for one of two orders of single and multiple parts and carries the answer as one bool,
 * where true means that several parts come first. The constructor puts a radio group beside two
 * pictures drawn by DrawOrderPicture, in the same order as the buttons. SetHMIFromInfo and
 * GetInfoFromHMI map the bool to button index 1 or 0.
 */
#include "frmLineMiddleMultiParts.h"

#include <QPainter>

namespace {

constexpr int PartLineCount = 3;

// Lines standing for the parts: one across the single half, three across
// the other, and a bracket where the parts begin.
void DrawOrderPicture(QImage& AImage, bool bMultiFirst)
{
    AImage.fill(Qt::white);
    QPainter painter(&AImage);
    painter.setPen(QPen(Qt::black, 2));
    const int w = AImage.width();
    const int h = AImage.height();
    const int middle = w / 2;
    // The halves meet at the middle, and bMultiFirst only swaps which one gets the three lines. At
    // a width of 150 the multi half runs from 8 to 75, or from 75 to 142.
    const int multiLeft = bMultiFirst ? 8 : middle;
    const int multiRight = bMultiFirst ? middle : w - 8;
    const int singleLeft = bMultiFirst ? middle : 8;
    const int singleRight = bMultiFirst ? w - 8 : middle;
    for (int k = 0; k < PartLineCount; ++k) {
        // Dividing by one more than the line count leaves equal space above and below: at a height
        // of 44 the lines lie at 11, 22 and 33.
        const int y = h * (k + 1) / (PartLineCount + 1);
        painter.drawLine(multiLeft, y, multiRight, y);
    }
    painter.drawLine(singleLeft, h / 2, singleRight, h / 2);
    painter.drawLine(multiLeft - 3, h / (PartLineCount + 1), multiLeft - 3, h * PartLineCount / (PartLineCount + 1));
}

} // namespace

TFormLineMiddleMultiParts::TFormLineMiddleMultiParts()
    : TNvx4HMIForm(QStringLiteral("TFormLineMiddleMultiParts"), QStringLiteral("行间多声部"), 300, 170)
{
    rdgOrder = AddRadioGroup(QStringLiteral("rdgOrder"), QString(),
                             {QStringLiteral("前单后多"), QStringLiteral("前多后单")}, 1, QRect(12, 10, 110, 110));
    const bool choices[] = {false, true};
    for (bool bMultiFirst : choices) {
        TQkPreviewImage* image = AddPreviewImage(bMultiFirst ? QStringLiteral("imgMultiFirst") : QStringLiteral("imgSingleFirst"),
                                                 QRect(132, bMultiFirst ? 70 : 16, 150, 44));
        DrawOrderPicture(image->GetImage(), bMultiFirst);
        // The drawing goes straight into the preview's image, so Changed has to come after it.
        image->Changed();
    }
    AddOKCancelRemove(QRect(132, 134, 75, 25), QRect(213, 134, 75, 25), nullptr);
}

void TFormLineMiddleMultiParts::SetHMIFromInfo(const bool& bMultiPartsToSinglePart)
{
    rdgOrder->SetItemIndex(bMultiPartsToSinglePart ? 1 : 0);
}

void TFormLineMiddleMultiParts::GetInfoFromHMI(bool& bMultiPartsToSinglePart) const
{
    // No selection reads as false, "前单后多".
    bMultiPartsToSinglePart = rdgOrder->GetItemIndex() == 1;
}

bool ShowFormLineMiddleMultiParts(bool& bMultiPartsToSinglePart)
{
    return HMI_ShowForm<TFormLineMiddleMultiParts>(bMultiPartsToSinglePart);
}
