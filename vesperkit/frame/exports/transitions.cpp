// Exports of the transitions: begin one by number, draw a frame at the rate the script computes,
// end it. A refusal reports its message and answers 0; a running transition goes on.
#include "platform/cp932_literal.h"
#include "vesperkit/exports.h"
#include "vesperkit/frame/started_root.h"

using namespace platform::literals;

using vesperkit::frame::with_started_root;

int TRANS_Begin(int number) {
    return with_started_root(0, [&](CTARN& root) {
        if (root.engine()->TransBegin(number)) return 1;
        root.error_message()->Open("トランジション%d番の開始に失敗しました"_cp932, number);
        return 0;
    });
}

int TRANS_Update(float rate) {
    return with_started_root(0, [&](CTARN& root) {
        if (root.UpdateTransition(rate)) return 1;
        root.error_message()->Open("%s", "トランジションの更新に失敗しました"_cp932);
        return 0;
    });
}

int TRANS_End() {
    return with_started_root(0, [&](CTARN& root) {
        if (root.engine()->TransEnd()) return 1;
        root.error_message()->Open("%s", "トランジションの終了に失敗しました"_cp932);
        return 0;
    });
}
