// The program-wide option flag of the animation objects: 1 at program start; the Animation
// page of the options sets it to the negation of the settings' animation option whenever that
// option changes there. User-interface thread only.
#pragma once

int AnimGetOptionFlag();
void AnimSetOptionFlag(int bFlag);
