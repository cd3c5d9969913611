#pragma once
// The bar numbers a compiled score shows, for the tests of the tools that
// write them: "number@place" sorted, the place of each number's symbol as
// the test counts it (measure or line).

#include "Nvx4.Buffer.SimpleBuffer.h"

#include <QStringList>

#include <cstdint>
#include <functional>

inline QStringList BarNumbersAt(const TNvx4SimpleBuffer& AModel, const std::function<int32_t(int32_t)>& APlaceOfBasic)
{
    QStringList numbers;
    for (int32_t k = 0; k < AModel.Attach_GetCount(); ++k) {
        QString text;
        int32_t frame = 0;
        if (AModel.Attach_IsAttachText_BarNumber(k, text, frame))
            numbers << QStringLiteral("%1@%2").arg(text).arg(APlaceOfBasic(AModel.Attach_GetBasicIndex(k)));
    }
    numbers.sort();
    return numbers;
}
