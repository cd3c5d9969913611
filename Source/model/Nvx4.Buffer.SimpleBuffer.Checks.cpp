// Checks: the rules check of the laid-out score. The check itself is filled
// by that work; its place at the end of the build is fixed.

#include "Nvx4.Buffer.SimpleBuffer.h"

// Needs: the whole layout. Writes: the RulesCheckResult fields; bOnline
// runs the quick checks of every compile.
void TNvx4SimpleBuffer::RulesCheck(bool /*bOnline*/) {}
