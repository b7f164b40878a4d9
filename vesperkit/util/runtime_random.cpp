/*
 * Returns the one library-wide generator, which is created on first use.
 */
#include "vesperkit/util/runtime_random.h"

namespace vesperkit::util {

RuntimeRandom& library_random() {
    static RuntimeRandom random;
    return random;
}

}  // namespace vesperkit::util
