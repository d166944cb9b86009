// Prints the hand poses of the presenting desktop test as JSON: each pose the
// 42 numbers the engine gets (fractions of the camera window, origin top left).
import { hand, pointing } from '../../engine/hands.mjs';

console.log(JSON.stringify({
  open: hand('open'),
  right: pointing('right'),
  left: pointing('left'),
  up: hand('point'),
}));
