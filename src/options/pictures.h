// The dialog's own button and group pictures, drawn in code so that they
// look the same under every style and icon theme.
#pragma once

#include <QIcon>
#include <QPixmap>

namespace options {

QIcon OkPicture();           // green tick
QIcon CancelPicture();       // red cross
QIcon HelpPicture();         // question mark in a blue disc
QIcon FolderPicture();       // open folder, for the directory buttons
QIcon ToolLibraryPicture();  // folder with a cutter, for the tool library
// 65 x 65: a sheet with a ruler along each edge, for the scale group.
QPixmap ScalesPicture();

}  // namespace options
