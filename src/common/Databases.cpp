#include "common/Databases.h"

namespace pelkan {

Databases& dbs() {
    static Databases d;
    return d;
}

}  // namespace pelkan
