#include "app/main_frame.h"

void MainFrame::WatchDownloadedFile() {}
