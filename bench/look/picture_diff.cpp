// Compares pictures pairwise: for each pair, the share of pixels whose
// colour differs by more than TOLERANCE in some channel, and the largest
// difference.   picture_diff TOLERANCE A1 B1 [A2 B2 ...]
#include <algorithm>
#include <cstdio>
#include <cstdlib>

#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#include <stb_image.h>

int main(int argc, char** argv) {
    if (argc < 4 || (argc - 2) % 2 != 0) {
        std::fprintf(stderr, "usage: picture_diff TOLERANCE A1 B1 [A2 B2 ...]\n");
        return 2;
    }
    const int tolerance = std::atoi(argv[1]);
    int status = 0;
    for (int i = 2; i + 1 < argc; i += 2) {
        int wa, ha, wb, hb, n;
        unsigned char* a = stbi_load(argv[i], &wa, &ha, &n, 3);
        unsigned char* b = stbi_load(argv[i + 1], &wb, &hb, &n, 3);
        if (a == nullptr || b == nullptr || wa != wb || ha != hb) {
            std::printf("%s: cannot compare with %s\n", argv[i], argv[i + 1]);
            status = 1;
        } else {
            long differing = 0;
            int largest = 0;
            for (long p = 0; p < static_cast<long>(wa) * ha; ++p) {
                int d = 0;
                for (int c = 0; c < 3; ++c) d = std::max(d, std::abs(a[3 * p + c] - b[3 * p + c]));
                largest = std::max(largest, d);
                differing += d > tolerance;
            }
            std::printf("%6.3f %% of pixels differ (largest %3d)  %s\n",
                        100.0 * differing / (static_cast<double>(wa) * ha), largest, argv[i]);
        }
        stbi_image_free(a);
        stbi_image_free(b);
    }
    return status;
}
