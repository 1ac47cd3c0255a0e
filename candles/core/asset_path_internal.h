// For tests of the asset lookup: the once-per-process line that says no
// data folder exists may be given again.
#pragma once

namespace candles {

void forgetDataFolderNotice();

} // namespace candles
