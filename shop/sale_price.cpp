#include "shop/sale_price.h"

#include <cmath>

namespace Duskreach::Shop {

float SaleValue(int price, int quantity) { return static_cast<float>(price) * kSaleShare * static_cast<float>(quantity); }

// nearbyint rounds ties to even in the default rounding mode.
int SalePrice(int price, int quantity) { return static_cast<int>(std::nearbyint(SaleValue(price, quantity))); }

}  // namespace Duskreach::Shop
