// TreeExcept: a code without message or position, so its text is the base text of the code.
#include "PlvTree.h"

TreeExcept::TreeExcept(int code) : QelExceptBase(code) {}

TreeExcept::~TreeExcept() = default;
