/*
 * Shows the statistics of a document as a list of text lines. One table pairs each line's text
 * with the counter it prints; DocInfo_GetLines walks it in order, and the form puts the joined
 * lines into its memo. The record comes in as const and nothing is read back.
 */
#include "frmNvx4DocInfo.h"

#include "MyUtils.Format.h"
#include "MyUtils.VCL.h"
#include "Nvx4.Buffer.SimpleBuffer.Records.h"

#include <QPlainTextEdit>

namespace {

// Counter is a pointer to member: it names a field of TNvx4DocInfo, not a value, so the table can
// be fixed while the record is supplied later. Each Format needs exactly one %d for it.
struct TDocInfoLine {
    const char16_t* Format;
    int32_t TNvx4DocInfo::*Counter;
};

using I = TNvx4DocInfo;
// Table order is display order, and the leading spaces show which counts belong under which. A
// further counter needs only a new row here.
const TDocInfoLine DocInfoLines[] = {
    {u"总页数：%d", &I::PageCount},
    {u"总行数：%d", &I::LineCount},
    {u"总小节数：%d", &I::MeasureCount},
    {u"多声部参数-声部数量：%d", &I::System_PartCount},
    {u"多声部参数-  行数量：%d", &I::System_LineCount},
    {u"多声部参数-小节数量：%d", &I::System_MeasureCount},
    {u"总符号数：%d", &I::SymbolCount_Total},
    {u"    基本符号：%d", &I::SymbolCount_Basic},
    {u"        音符：%d", &I::BasicSymbolCount_Note},
    {u"        小节线：%d", &I::BasicSymbolCount_Barline},
    {u"        文字：%d", &I::BasicSymbolCount_Text},
    {u"        拍号：%d", &I::BasicSymbolCount_Meter},
    {u"        伴奏：%d", &I::BasicSymbolCount_AccompMarker},
    {u"        回车：%d", &I::BasicSymbolCount_Return},
    {u"    附属符号：%d", &I::SymbolCount_Attach},
    {u"        歌词：%d", &I::AttachSymbolCount_Lyric},
    {u"        弧线：%d", &I::AttachSymbolCount_Arc},
    {u"        房子：%d", &I::AttachSymbolCount_FangZi},
    {u"        技法：%d", &I::AttachSymbolCount_Articulation},
    {u"        特殊：%d", &I::AttachSymbolCount_Attachments},
    {u"            特殊弧线：%d", &I::AttachmentsSymbolCount_Arc},
    {u"            特殊房子：%d", &I::AttachmentsSymbolCount_FangZi},
    {u"            特殊文字：%d", &I::AttachmentsSymbolCount_Text},
    {u"            渐强减弱：%d", &I::AttachmentsSymbolCount_Dynamic},
    {u"            特殊记号：%d", &I::AttachmentsSymbolCount_Often},
    {u"            扩展符号：%d", &I::AttachmentsSymbolCount_Lyric},
    {u"            临时声部：%d", &I::AttachmentsSymbolCount_Branch},
    {u"            连谱号：  %d", &I::AttachmentsSymbolCount_Brace},
    {u"    页面符号：%d", &I::SymbolCount_Page},
    {u"        文本框：%d", &I::PageSymbolCount_Memo},
    {u"        特殊标题：%d", &I::PageSymbolCount_TitleBlock},
};

} // namespace

QStringList DocInfo_GetLines(const TNvx4DocInfo& AInfo)
{
    QStringList lines;
    // The member is looked up in AInfo row by row: a PageCount of 3 makes the first line 总页数：3.
    for (const TDocInfoLine& line : DocInfoLines)
        lines << Format(QStringView(line.Format), AInfo.*line.Counter);
    return lines;
}

TNvx4FormDocInfo::TNvx4FormDocInfo()
    : TNvx4HMIForm(QStringLiteral("TNvx4FormDocInfo"), QStringLiteral("文档统计"), 320, 520)
{
    memDocInfo = AddNote(QStringLiteral("memDocInfo"), {}, QRect(8, 8, 304, 504));
    memDocInfo->setFrameShape(QFrame::StyledPanel);
}

void TNvx4FormDocInfo::SetHMIFromInfo(const TNvx4DocInfo& AInfo)
{
    TQkMyUtilsVCL::Memo_SetText(memDocInfo, DocInfo_GetLines(AInfo).join(u'\n'));
}

bool ShowFormDocInfo(const TNvx4DocInfo& AInfo)
{
    TNvx4FormDocInfo form;
    form.SetHMIFromInfo(AInfo);
    return form.ShowModal() == mrOk;
}
