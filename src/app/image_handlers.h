#pragma once
// The image decoders the window needs: PNG, for its icons, except on Windows,
// where the icons come from the program's resources. The toolkit's full set
// would also set up libraries, TIFF's among them, that nothing here reads.

void AddImageHandlers();
