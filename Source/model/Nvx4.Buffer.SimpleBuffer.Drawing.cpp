// Drawing: the colour passes of the build and what the drawing of pages
// asks of the program around the model. The passes without a body here are
// filled by the drawing work; their place in the build is fixed.

#include "Nvx4.Buffer.SimpleBuffer.h"

namespace {

TNvx4SimpleBufferServices& Services()
{
    static TNvx4SimpleBufferServices services;
    return services;
}

} // namespace

TNvx4SimpleBufferServices SimpleBuffer_SetServices(TNvx4SimpleBufferServices AServices)
{
    std::swap(Services(), AServices);
    return AServices;
}

QString SimpleBuffer_GetDocumentFileName()
{
    const auto& provider = Services().GetDocumentFileName;
    return provider ? provider() : QString();
}

// Needs: the parts of every system and the application's page colours.
// Writes: the colour of every symbol in the coloured display mode.
void TNvx4SimpleBuffer::Process_HighlightedMode() {}

// Needs: the repeat marks of every measure. Writes: the colour of the
// repeat symbols the play-order view marks.
void TNvx4SimpleBuffer::Process_HighlightRepeatSymbol() {}
