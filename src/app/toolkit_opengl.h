#pragma once
// GTK, opening an X display that no GTK program has opened yet, starts
// OpenGL only to choose the visuals a GL context would want: Mesa's driver,
// and where no graphics card serves it the software renderer with LLVM, some
// 50 MB resident for as long as the program runs. The window draws nothing
// with OpenGL, so the toolkit starts with it switched off (GDK_GL=disable,
// unless the user set GDK_GL); once the toolkit has read it, while the
// program still has one thread, the variable goes again, so the programs the
// loader starts get the user's environment. Elsewhere nothing is done.

void StartToolkitWithoutOpenGL();
void GiveBackToolkitEnvironment();
