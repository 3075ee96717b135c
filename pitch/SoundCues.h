#pragma once
// The game's sounds by what happens. Screens and the match call these rather than naming sound
// groups, so every moment of the game plays the same group at the same place in the mix.
//
// Each cue plays the group SoundsManager names for it (the scene's names), or the default group of
// that name when the scene has no sound manager. Groups cap their voices and drop repeats that come
// too close together (SoundBank), so a cue may be called every time the thing happens: a counter on
// every step of its count, the reel on every slot it passes.
//
// For the screens:
//   Button()              every button press (ButtonSoundClick plays it for a button it is given)
//   LevelsScroll()        the level map moving on by one cell
//   Counter()             a counting number moving on (reward coins, score): call on each step
//   CounterStar(i, n)     star i of n popping into a star row; each one rings a little higher
//   BonusReelSpin()       the daily bonus reel starting to turn
//   BonusReelTick()       the reel passing one slot
//   BonusReelPrize()      the reel stopping on its prize
//   Record()              a new best score or record shown
//   MenuMusic()           the main menu opens: the theme plays and fades in, the crowd fades out
// For the match (SoundDirector plays these from the match's events):
//   Kick(), Shot(), Receive(q), MissedPass(), TimeUp(), Star(n), Points(), Combo(n), Goal(),
//   Bounce(strength), Alarm(secondsLeft), Whistle()
#include <string>

namespace Sounds::Cues {

void Button();
void LevelsScroll();
void Counter();
void CounterStar(int index, int count = 5);
void BonusReelSpin();
void BonusReelTick();
void BonusReelPrize();
void Record();
void MenuMusic();

void Kick();
void Shot();
// `quality` 0..1: how close to the middle of a good zone the pass came.
void Receive(float quality);
// The pass reached nobody: the miss and the crowd's groan.
void MissedPass();
// The level clock ran out.
void TimeUp();
// `collected`: stars collected so far in the level (1 for the first); later ones ring higher.
void Star(int collected);
void Points();
// `count`: the combo count so far (1 at its first step); a longer combo rings higher.
void Combo(int count);
void Goal();
// `strength` 0..1: the ball's speed against a normal kick's.
void Bounce(float strength);
// One beep of the low-time alarm; the last seconds beep higher.
void Alarm(int secondsLeft);
void Whistle();

// Pitch of step `step` up a major pentatonic scale (0 gives 1), for cues that rise as they repeat.
float PentatonicPitch(int step);

}  // namespace Sounds::Cues
