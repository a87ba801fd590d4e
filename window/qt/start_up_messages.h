#pragma once

// Qt ends a program that finds no window system with abort() and a note that suggests reinstalling.
// holdStartUpMessages(), called before the application object is made, holds Qt's messages back:
// if Qt gives up, one line "drawcalc: cannot open a display: CAUSE" goes to standard error and the
// program exits with code 1. releaseStartUpMessages(), called once the application object stands,
// passes the held messages on as Qt would have printed them.
void holdStartUpMessages();
void releaseStartUpMessages();
