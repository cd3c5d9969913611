/*
 * Answers requests for Word automation with fixed failures: CreateWordApplication yields an
 * invalid QVariant and a message, and OpenApplication derives its false from that.
 */
#include "MyUtils.Word.h"

QVariant TQkMyUtilsWord::CreateWordApplication(bool /*bVisible*/, QString& AExceptionMsg)
{
    AExceptionMsg = QStringLiteral("本系统没有Word的自动化接口(Word.Application)。");
    return {};
}

bool TQkMyUtilsWord::OpenApplication(bool /*bVisible*/, QString& AExceptionMsg)
{
    return CreateWordApplication(false, AExceptionMsg).isValid();
}

QString TQkMyUtilsWord::GetVersion(bool& bIsDocx)
{
    bIsDocx = false;
    return {};
}
