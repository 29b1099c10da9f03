// Fills the rows of the module table whose units exist: each subsystem adds its own rows here
// when it is built.
#pragma once

void FillModuleTable();
