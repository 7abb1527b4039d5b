#pragma once
// The kinds of request and message windows. Kind 20 is the persistent popup's; the HUD's
// message windows skip it.
namespace Duskreach::Meta {

enum class RequestType : int {
    PurchaseRequest = 0,
    DeleteItemRequest = 1,
    DeleteGearRequest = 2,
    CraftRequest = 3,
    CraftSuccess = 4,
    CraftFailure = 5,
    GenericMessage = 6,
    UnlockRequestWithRozuvov = 7,
    SmithRequest = 9,
    CraftGearRequest = 10,
    ExtractBonus = 11,
    ImbueBonus = 12,
    DeleteFromBagRequest = 13,
    TollRequest = 14,
    PurchaseGearRequest = 15,
    SaleRequest = 16,
    SaleGearRequest = 17,
    BreakLevelLimit = 18,
    RefineGearRequest = 19,
    PopupMessage = 20,
    IAPMessage = PopupMessage,  // the name the run controller uses for the same kind
    EnterTower = 21,
};

}  // namespace Duskreach::Meta
