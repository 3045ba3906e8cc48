/*
 * Supplies the user-facing text for collecting inputs as a Korean literal.
 */
#include "inputs_messages.h"

std::string CommandLineUnreadableMessage() {
    return "명령줄에 주어진 파일과 폴더를 읽을 수 없습니다";
}
