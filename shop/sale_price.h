#pragma once
// What a merchant pays for goods: 5 % of the price per good, computed in single precision and
// rounded to the nearest whole Rozuvov, ties to even (one good of price 10 brings 0, of 30 brings 2).
namespace Duskreach::Shop {

constexpr float kSaleShare = 0.05f;

float SaleValue(int price, int quantity);
int SalePrice(int price, int quantity);

}  // namespace Duskreach::Shop
