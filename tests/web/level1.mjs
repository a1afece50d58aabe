// Level 1 as a player wins it, for the browser tests and the figures. The aim comes from
// levelcheck (Level1_1 parks for aims within about 11 degrees of straight ahead, and the pointer
// at mid-width is straight ahead); points are fractions of the screen from its top-left corner.
export const level1 = {
  // The screens as the game reports them (window.skidlaneStatus.screen).
  home: 'Home',
  playing: 'Play',
  complete: ['ParkingComplete', 'LevelComplete'],
  press: [0.4, 0.55],          // a drag from left of the middle (on the home screen the
                               // press starts the level)...
  aim: [0.5, 0.55],            // ...to the middle: straight ahead
  // The same shot as a native touch script (60 frames a second), released at frame 90; the car
  // parks at frame 156 or so.
  nativeScript: '0.3 press 0.5 0.55\n0.4 release\n1.0 press 0.4 0.55\n1.2 move 0.45 0.55\n' +
                '1.4 move 0.5 0.55\n1.5 release\n',
  nativeReleaseFrame: 90,
  nativeParkedFrame: 155,
};
