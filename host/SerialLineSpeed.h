#pragma once

// Line speeds by number, 28800 included, which the classic termios speed
// table lacks. Kept apart because <asm/termbits.h> clashes with <termios.h>.

// Sets input and output speed of the open terminal `fd`; false on failure.
bool SetLineSpeed(int fd, int baud);
// The output speed of the terminal `fd`, or -1.
int GetLineSpeed(int fd);
