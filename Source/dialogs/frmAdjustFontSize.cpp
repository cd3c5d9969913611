/*
 * A small window that reads three font sizes once, on construction, and shows them as text.
 * UpdateHMI can be called again to refresh them; nothing is written back to the options or the
 * font.
 */
#include "frmAdjustFontSize.h"

#include "MyUtils.Format.h"
#include "MyUtils.KeyCodes.h"
#include "Nvx4.Basic.DocOptions.h"
#include "Nvx4.Basic.MusicFont.h"

#include <QCheckBox>
#include <QLabel>

TFormNvx5AdjustFontSize::TFormNvx5AdjustFontSize()
    : TNvx4HMIForm(QStringLiteral("TFormNvx5AdjustFontSize"), QStringLiteral("调整字体大小"), 200, 120)
{
    lblNoteSize = AddLabel(QStringLiteral("lblNoteSize"), QString(), QRect(12, 10, 180, 20));
    lblLyricSize = AddLabel(QStringLiteral("lblLyricSize"), QString(), QRect(12, 34, 180, 20));
    lblTitleSize = AddLabel(QStringLiteral("lblTitleSize"), QString(), QRect(12, 58, 180, 20));
    cbSemiTransparent = new QCheckBox(QStringLiteral("半透明"), this);
    cbSemiTransparent->setGeometry(12, 86, 120, 20);
    // 128 / 255 is about 0.5 of full opacity; unticking restores 1.0.
    connect(cbSemiTransparent, &QCheckBox::toggled, this,
            [this](bool bOn) { setWindowOpacity(bOn ? 128 / 255.0 : 1.0); });
    UpdateHMI();
}

void TFormNvx5AdjustFontSize::UpdateHMI()
{
    lblNoteSize->setText(Format(u"音符大小：%.2f", GetDocOptions().Param_MainDigit.Height));
    // There may be no music font yet; the lyric and title sizes then read 0.00 while the note size
    // still comes from the document options.
    const TNvx4MusicFont* font = GMusicFont().get();
    lblLyricSize->setText(Format(u"歌词大小：%.2f", font ? font->GetFontSize_Lyric() : 0.0f));
    lblTitleSize->setText(Format(u"标题大小：%.2f", font ? font->GetFontSize_TitleTitle() : 0.0f));
}

void TFormNvx5AdjustFontSize::FormKeyDown(uint16_t& Key, TShiftState /*Shift*/)
{
    // Esc takes the same path as Enter, since there is nothing to cancel.
    if (Key == VK_RETURN || Key == VK_ESCAPE) {
        Key = 0;
        btnOKClick();
    }
}

void ShowFormAdjustFontSize()
{
    TFormNvx5AdjustFontSize form;
    form.ShowModal();
}
