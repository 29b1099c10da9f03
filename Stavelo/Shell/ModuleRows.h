// Fills the rows of the module table whose units exist. Each area fills its rows in a function of
// its own; a new page adds its rows to its area's function, a new area a function called here.
#pragma once

void FillModuleTable();
