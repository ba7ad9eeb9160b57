/*
 * Steps a stage's clock frame by frame, feeds it input between frames and reads back the drawn
 * pixels.
 */
#include "runtime/host/HeadlessHost.h"

#include "runtime/image/Picture.h"

namespace rt {

HeadlessHost::HeadlessHost(int width, int height, Clock& clock)
    : loop_(make<Stage>(width, height), clock), start_(clock.now()) {}

void HeadlessHost::step(Millis ms) {
    Millis end = loop_.clock().now() + ms;
    do {
        ++frames_;
        // Frame k ends at k * 1000 / 60 ms after the start, so 60 frames make one second.
        Millis next = start_ + frames_ * 1000 / 60;
        // The cut at end keeps the clock from overshooting: step(10) on a new host runs one frame
        // of 10 ms, not 16.
        loop_.frame(next < end ? next : end);
    } while (loop_.clock().now() < end);
}

void HeadlessHost::tap(double x, double y) {
    // No frame runs between the two, so both carry the same clock time.
    press(x, y);
    release(x, y);
}

bool HeadlessHost::key(std::uint32_t keyCode) {
    // The key-up follows whatever the key-down returned.
    bool result = stage().keyDown(keyCode);
    stage().keyUp(keyCode);
    return result;
}

const BitmapData& HeadlessHost::render() {
    compositor_.render(stage());
    return compositor_.frame();
}

bool HeadlessHost::screenshot(const std::string& path) {
    return Picture::savePng(render(), path);
}

}  // namespace rt
