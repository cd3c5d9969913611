#include "Nvx4.Component.ABCSynRichEdit.h"

#include "MyUtils.MD5.h"
#include "Nvx4.ABC.DocumentFile.h"
#include "Nvx4.Basic.Common.h"

#include <QFileInfo>

#include <algorithm>

namespace {

const QString& DoubleSlash()
{
    static const QString text = QStringLiteral("//");
    return text;
}

} // namespace

TQkABCSynRichEdit::TQkABCSynRichEdit() = default;

TQkABCSynRichEdit::~TQkABCSynRichEdit() = default;

bool TQkABCSynRichEdit::LoadFile(const QString& AFileName, const QString& FileName_Template, bool bSaveAs)
{
    QString text;
    const TNvx4DocumentReadStatus status = ABCDocument_Load(AFileName, text);
    if (status != TNvx4DocumentReadStatus::Missing) {
        SetLinesText(text);  // empty when the file could not be read
        MyUpdateModifiedStatus(false);
        return status == TNvx4DocumentReadStatus::Score;
    }
    if (QFileInfo(FileName_Template).isFile()) {
        if (bSaveAs)
            ABCDocument_Load(FileName_Template, text);
        else
            text = ABCDocument_FileTextToText(TNvx4ABCBuffer::CreateEmptyDocFromTemplateFile(FileName_Template));
        SetLinesText(text);
        MyUpdateModifiedStatus(true);
    } else {
        SetLinesText(ABCDocument_FileTextToText(TNvx4ABCBuffer::CreateEmptyDoc()));
        MyUpdateModifiedStatus(false);
    }
    return false;
}

bool TQkABCSynRichEdit::SaveFile(const QString& AFileName, bool bChangeModifed)
{
    FLastSaveError.clear();
    if (!ABCDocument_Save(AFileName, FLinesText, &FLastSaveError))
        return false;
    if (bChangeModifed)
        MyUpdateModifiedStatus(false);
    return true;
}

QString TQkABCSynRichEdit::GetABCText() const { return ABCBuffer ? ABCBuffer->GetABCText() : QString(); }

QString TQkABCSynRichEdit::GetMD5() const { return MD5_StringToHex(GetABCText()); }

void TQkABCSynRichEdit::CreateABCBufferFromRichEditText()
{
    ABCBuffer.reset();
    ABCBuffer = std::make_unique<TNvx4ABCBuffer>(GetLinesText());
}

void TQkABCSynRichEdit::ReplaceText(const TrecNvx4ABCTextReplaceItem& ATextReplaceItem)
{
    ReplaceText(TNvx4ABCTextReplaceItems{ATextReplaceItem});
}

void TQkABCSynRichEdit::ReplaceText(const TNvx4ABCTextReplaceItems& ATextReplaceItems)
{
    if (std::all_of(ATextReplaceItems.begin(), ATextReplaceItems.end(), [](const auto& item) { return item.IsInvalid(); }))
        return;
    FLinesText = ABCTextReplaceItems_ApplyToText(FLinesText, ATextReplaceItems);
    MyUpdateModifiedStatus(true);
}

void TQkABCSynRichEdit::MyUpdateModifiedStatus(bool NewValue)
{
    if (NewValue && !MyModified)
        AtTime_LastModified = static_cast<uint32_t>(GetTickCount32());
    MyModified = NewValue;
    if (!NewValue)
        AtTime_LastModified = 0;
}

bool TQkABCSynRichEdit::TimeTooLong_SinceLastModified() const
{
    if (AtTime_LastModified == 0)
        return false;
    const uint32_t elapsed = static_cast<uint32_t>(GetTickCount32()) - AtTime_LastModified;
    return elapsed / 1000 > 300;
}

int32_t TQkABCSynRichEdit::GetNvxFileVersion_FromText(const QString& sFirstLine)
{
    return ::GetNvxFileVersion_FromText(sFirstLine);
}

int32_t TQkABCSynRichEdit::GetNvxFileVersion_FromStrings(const QStringList& strList)
{
    return strList.isEmpty() ? 0 : ::GetNvxFileVersion_FromText(strList.first());
}

int32_t TQkABCSynRichEdit::GetNvxFileVersion() const { return ::GetNvxFileVersion(FLinesText); }

int32_t TQkABCSynRichEdit::GetLineCount() const
{
    return FLinesText.isEmpty() ? 0 : static_cast<int32_t>(FLinesText.count(u'\r')) + 1;
}

bool TQkABCSynRichEdit::CheckLineIndex(int32_t ALineIndex) const
{
    return ALineIndex >= 0 && ALineIndex < GetLineCount();
}

bool TQkABCSynRichEdit::CheckLineIndex(const TQkRange& ALineIndexRange) const
{
    return ALineIndexRange.Length > 0 && CheckLineIndex(ALineIndexRange.StartIndex) &&
           CheckLineIndex(ALineIndexRange.GetEndIndex());
}

bool TQkABCSynRichEdit::LineIsStartWithDoubleSlash(int32_t ALineIndex) const
{
    return LineIsStartWithDoubleSlash(TQkRange::Create(ALineIndex, 1));
}

bool TQkABCSynRichEdit::LineIsStartWithDoubleSlash(const TQkRange& ALineIndexRange) const
{
    if (!CheckLineIndex(ALineIndexRange))
        return false;
    const QStringList lines = FLinesText.split(u'\r');
    for (int32_t i = ALineIndexRange.StartIndex; i <= ALineIndexRange.GetEndIndex(); ++i)
        if (!lines[i].startsWith(DoubleSlash()))
            return false;
    return true;
}

bool TQkABCSynRichEdit::InsertDoubleSlashToLineStart(int32_t ALineIndex)
{
    return InsertDoubleSlashToLineStart(TQkRange::Create(ALineIndex, 1));
}

bool TQkABCSynRichEdit::InsertDoubleSlashToLineStart(const TQkRange& ALineIndexRange)
{
    return ChangeLines(ALineIndexRange, [](QString& ALine) {
        ALine.prepend(DoubleSlash());
        return true;
    });
}

bool TQkABCSynRichEdit::RemoveDoubleSlashAtLineStart(int32_t ALineIndex)
{
    return RemoveDoubleSlashAtLineStart(TQkRange::Create(ALineIndex, 1));
}

bool TQkABCSynRichEdit::RemoveDoubleSlashAtLineStart(const TQkRange& ALineIndexRange)
{
    return ChangeLines(ALineIndexRange, [](QString& ALine) {
        if (!ALine.startsWith(DoubleSlash()))
            return false;
        ALine.remove(0, DoubleSlash().size());
        return true;
    });
}

bool TQkABCSynRichEdit::ChangeLines(const TQkRange& ALineIndexRange, const std::function<bool(QString&)>& AChange)
{
    if (!CheckLineIndex(ALineIndexRange))
        return false;
    QStringList lines = FLinesText.split(u'\r');
    bool bChanged = false;
    for (int32_t i = ALineIndexRange.StartIndex; i <= ALineIndexRange.GetEndIndex(); ++i)
        bChanged = AChange(lines[i]) || bChanged;
    if (bChanged) {
        FLinesText = lines.join(u'\r');
        MyUpdateModifiedStatus(true);
    }
    return true;
}

void TQkABCSynRichEdit::SetLinesText(const QString& AText)
{
    FLinesText = AText;
    FLinesText.replace(QStringLiteral("\r\n"), QStringLiteral("\r"));
    FLinesText.replace(u'\n', u'\r');
}
