/*
 * Turns marked-up guide lines into categories holding topics, and offers lookup, search and
 * stepping over them. Bytes are first split into lines by OperatingInstruction_SplitBytes;
 * LoadFromLines then replaces the whole content and spaces out the text. Topics are addressed by a
 * pair of zero-based indexes, which the lookups check before use. StartWork_GetTipRanges reads the
 * same markup separately and yields line ranges instead of a tree.
 */
#include "Nvx4.OperatingInstruction.h"

#include <QFile>
#include <QRegularExpression>
#include <QStringDecoder>

namespace {

const QString CRLF = QStringLiteral("\r\n");

// No character above U+0020.
bool IsBlank(const QString& AText)
{
    // Empty text is blank too, while the ideographic space U+3000 is not.
    for (const QChar c : AText)
        if (c.unicode() > 0x20)
            return false;
    return true;
}

bool IsCategoryLine(const QString& ALine) { return ALine.startsWith(QLatin1String("***")); }
bool IsTopicLine(const QString& ALine) { return ALine.startsWith(QLatin1String("---")); }

// Two is the least width: 7 gives "07", 123 stays "123".
QString TwoDigits(int32_t AValue) { return QStringLiteral("%1").arg(AValue, 2, 10, QLatin1Char('0')); }

// The topic being read: its caption and body lines.
struct TPendingTopic {
    bool bOpen = false;
    TCategoryItem_Level2 Topic;
    QStringList Lines;

    void FlushInto(TCategoryItems& AItems)
    {
        // Without an open topic this only resets, so a flush may be called at any heading and
        // again at the end.
        if (bOpen) {
            Topic.Text = Lines.join(CRLF);
            AItems.AddItem(Topic);
        }
        *this = TPendingTopic();
    }
};

} // namespace

TCategoryItem_Level1 TCategoryItems::GetItem(int32_t ID_Level1) const
{
    if (ID_Level1 < 0 || ID_Level1 >= GetItemsCount())
        return {};
    return Items[static_cast<size_t>(ID_Level1)];
}

void TCategoryItems::AddItem(const QString& ACaption) { AddItem(TCategoryItem_Level1{ACaption, {}}); }

void TCategoryItems::AddItem(const TCategoryItem_Level1& AItem)
{
    if (!IsBlank(AItem.Title))
        Items.push_back(AItem);
}

void TCategoryItems::AddItem(const TCategoryItem_Level2& AItem)
{
    // A topic joins the category added last; one that comes before the first category is dropped,
    // as is one with a blank caption or body.
    if (Items.empty() || IsBlank(AItem.Caption) || IsBlank(AItem.Text))
        return;
    Items.back().Items.push_back(AItem);
}

void TCategoryItems::ForamtAllText()
{
    const QString two = CRLF + CRLF;
    const QString three = two + CRLF;
    for (TCategoryItem_Level1& category : Items)
        for (TCategoryItem_Level2& topic : category.Items) {
            // Each line break becomes an empty line between paragraphs. Where the source already
            // had one blank line, its two breaks double to four; replace does not rescan its own
            // output, so the first pass leaves three and the second two.
            topic.Text.replace(CRLF, two);
            topic.Text.replace(three, two);
            topic.Text.replace(three, two);
        }
}

bool TCategoryItems::IsValidId(const TIdPair& AId) const
{
    return AId.CatId >= 0 && AId.CatId < GetItemsCount() && AId.ItemId >= 0 &&
           AId.ItemId < static_cast<int32_t>(Items[static_cast<size_t>(AId.CatId)].Items.size());
}

QString TCategoryItems::GetTitle(int32_t ID_Level1, bool bWithNumber) const
{
    if (ID_Level1 < 0 || ID_Level1 >= GetItemsCount())
        return {};
    const QString& title = Items[static_cast<size_t>(ID_Level1)].Title;
    // Both values go in through one arg call, so a "%1" inside the title stays plain text. Index 0
    // is shown as "01".
    return bWithNumber ? QStringLiteral("%1 %2").arg(TwoDigits(ID_Level1 + 1), title) : title;
}

QString TCategoryItems::GetCaption(int32_t ID_Level1, int32_t ID_Level2, bool bWithNumber) const
{
    if (!IsValidId({ID_Level1, ID_Level2}))
        return {};
    const QString& caption = Items[static_cast<size_t>(ID_Level1)].Items[static_cast<size_t>(ID_Level2)].Caption;
    if (!bWithNumber)
        return caption;
    // Topic {0, 2} gets the number "0103".
    return QStringLiteral("%1%2: %3").arg(TwoDigits(ID_Level1 + 1), TwoDigits(ID_Level2 + 1), caption);
}

QString TCategoryItems::GetText(int32_t ID_Level1, int32_t ID_Level2, bool bWithNumber) const
{
    if (!IsValidId({ID_Level1, ID_Level2}))
        return {};
    return GetCaption(ID_Level1, ID_Level2, bWithNumber) + CRLF + CRLF +
           Items[static_cast<size_t>(ID_Level1)].Items[static_cast<size_t>(ID_Level2)].Text;
}

std::vector<TIdPair> TCategoryItems::Search(const QString& AKeyword) const
{
    std::vector<TIdPair> hits;
    // An empty keyword would be contained in every text, so it finds nothing by rule.
    if (AKeyword.isEmpty())
        return hits;
    for (int32_t c = 0; c < GetItemsCount(); ++c) {
        const auto& topics = Items[static_cast<size_t>(c)].Items;
        for (int32_t t = 0; t < static_cast<int32_t>(topics.size()); ++t) {
            const TCategoryItem_Level2& topic = topics[static_cast<size_t>(t)];
            if (topic.Caption.contains(AKeyword, Qt::CaseSensitive) || topic.Text.contains(AKeyword, Qt::CaseSensitive))
                hits.push_back({c, t});
        }
    }
    return hits;
}

TIdPair TCategoryItems::GetNextId(const TIdPair& AId) const
{
    // An invalid id, such as the one before anything was chosen, leads to the first topic of the
    // first category when there is one.
    if (!IsValidId(AId))
        return IsValidId({0, 0}) ? TIdPair{0, 0} : TIdPair{};
    if (IsValidId({AId.CatId, AId.ItemId + 1}))
        return {AId.CatId, AId.ItemId + 1};
    // Categories without topics are skipped. After the last topic the same id comes back, so a
    // caller sees the end by comparing.
    for (int32_t c = AId.CatId + 1; c < GetItemsCount(); ++c)
        if (IsValidId({c, 0}))
            return {c, 0};
    return AId;
}

TIdPair TCategoryItems::GetPreviousId(const TIdPair& AId) const
{
    if (!IsValidId(AId))
        return IsValidId({0, 0}) ? TIdPair{0, 0} : TIdPair{};
    if (AId.ItemId > 0)
        return {AId.CatId, AId.ItemId - 1};
    // Going back enters a category at its last topic: from {1, 0} to {0, 2} when the first
    // category has three.
    for (int32_t c = AId.CatId - 1; c >= 0; --c) {
        const auto count = static_cast<int32_t>(Items[static_cast<size_t>(c)].Items.size());
        if (count > 0)
            return {c, count - 1};
    }
    return AId;
}

void TCategoryItems::LoadFromLines(const QStringList& ALines)
{
    Clear();
    TPendingTopic pending;
    const auto count = static_cast<int32_t>(ALines.size());
    int32_t i = 0;
    while (i < count) {
        const QString& line = ALines[i];
        const bool bCategory = IsCategoryLine(line);
        if (bCategory || IsTopicLine(line)) {
            // The open topic must be stored before a new category is added, or it would land in
            // that one.
            pending.FlushInto(*this);
            // A heading needs its title line and its closing line.
            if (i >= count - 2)
                break;
            if (bCategory)
                AddItem(ALines[i + 1]);
            else {
                pending.bOpen = true;
                pending.Topic.Caption = ALines[i + 1];
            }
            // A heading takes three lines: marker, title and closing line. With 10 lines, a
            // heading at index 7 is the last that fits.
            i += 3;
            continue;
        }
        if (pending.bOpen)
            pending.Lines << line;
        ++i;
    }
    pending.FlushInto(*this);
    ForamtAllText();
}

QStringList OperatingInstruction_SplitBytes(const QByteArray& ABytes)
{
    if (ABytes.isEmpty())
        return {};
    // The encoding is told from a byte-order mark; without one the bytes are read as UTF-8.
    const auto encoding = QStringConverter::encodingForData(ABytes).value_or(QStringConverter::Utf8);
    QStringDecoder decoder(encoding);
    QString text = decoder.decode(ABytes);
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    // The pair stands first in the pattern, so that CR LF counts as one break and not two.
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\n|\r"));
    QStringList lines = text.split(lineBreak);
    // The break after the last line ends it; it starts no line of its own.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

QStringList LoadStringsOfOperatingInstruction(const QString& AResourceName)
{
    // Resources linked in from a static library must be registered before use; the macro has to
    // stand outside any namespace.
    Q_INIT_RESOURCE(GuideResources);
    QFile file(AResourceName);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return OperatingInstruction_SplitBytes(file.readAll());
}

std::vector<TrecNvx4RangeOfTips> StartWork_GetTipRanges(const QStringList& ALines)
{
    std::vector<TrecNvx4RangeOfTips> tips;
    TrecNvx4RangeOfTips tip;
    const auto count = static_cast<int32_t>(ALines.size());
    int32_t i = 0;
    while (i < count) {
        const QString& line = ALines[i];
        if (IsCategoryLine(line)) {
            i += 3;
        } else if (IsTopicLine(line)) {
            // A tip starts with its three heading lines and grows by one with each text line: a
            // heading at 0 and text at 3 and 4 give {0, 5}. A blank line ends it, so a second
            // paragraph is not part of the tip.
            tip = {i, 3};
            i += 3;
        } else if (IsBlank(line)) {
            if (tip.Count > 0)
                tips.push_back(tip);
            tip = {};
            ++i;
        } else {
            if (tip.Count > 0)
                ++tip.Count;
            // The last line has no blank line after it, so the open tip is stored here.
            if (i == count - 1) {
                if (tip.Count > 0)
                    tips.push_back(tip);
                break;
            }
            ++i;
        }
    }
    return tips;
}
