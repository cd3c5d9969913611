/*
 * Holds two fixed lists of display names, each built on first call and then shared by reference;
 * position is the key, so reordering or inserting a name shifts the meaning of those after it.
 */
#include "Nvx4.Basic.DisplayNames.h"

const QStringList& Duration_DisplayNames()
{
    static const QStringList names{
        QStringLiteral("无"),          QStringLiteral("64分"),       QStringLiteral("32分"),
        QStringLiteral("32分附点"),    QStringLiteral("16分"),       QStringLiteral("16分附点"),
        QStringLiteral("16分双附点"),  QStringLiteral("8分"),        QStringLiteral("8分附点"),
        QStringLiteral("8分双附点"),   QStringLiteral("8分三附点"),  QStringLiteral("4分"),
        QStringLiteral("4分附点"),     QStringLiteral("4分双附点"),  QStringLiteral("4分三附点"),
        QStringLiteral("2分"),         QStringLiteral("2分附点"),    QStringLiteral("1分(全音符)"),
        QStringLiteral("4条増时线"),   QStringLiteral("5条増时线"),  QStringLiteral("6条増时线"),
        QStringLiteral("7条増时线")};
    return names;
}

// value() yields an empty string for an index outside the list, where at() would assert. Index 11
// gives "4分".
QString Duration_GetDisplayName(TNvx4Duration ADuration) { return Duration_DisplayNames().value(ADuration); }

const QStringList& BarlineStyle_DisplayNames()
{
    // The two-way repeat sits at index 6, apart from the start and end repeats at 1 and 2.
    static const QStringList names{QStringLiteral("普通"),   QStringLiteral("反复-开始"), QStringLiteral("反复-结束"),
                                   QStringLiteral("终止"),   QStringLiteral("双细线"),    QStringLiteral("虚线"),
                                   QStringLiteral("反复-双向"), QStringLiteral("不可见")};
    return names;
}
